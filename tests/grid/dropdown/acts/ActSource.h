#pragma once

// Where a driver of acts takes its decisions from. Every decision offers a
// list of named options and takes one: a seeded generator takes any, a fuzz
// input takes one per byte, and a script takes the option of the name it
// holds next, so that a kept case reads as the acts it plays.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <random>
#include <vector>

namespace dropdownacts {

// The keyboard interval of the typed searches, in milliseconds: a key coming
// later than this after the key before it may start a new search.
constexpr int KeyboardInterval = 400;

class ActSource {
public:
    virtual ~ActSource() = default;
    // Whether no decision is left.
    virtual bool Empty() const = 0;
    // The index of the option taken; only called when not Empty.
    virtual int Choose(const QStringList& Options) = 0;
};

// A fixed seed's decisions, as many as Count.
class SeededSource : public ActSource {
public:
    SeededSource(std::uint32_t Seed, int Count) : random_(Seed), left_(Count) {}
    bool Empty() const override { return left_ <= 0; }
    int Choose(const QStringList& Options) override;

private:
    std::mt19937 random_;
    int left_;
};

// One decision per byte of a fuzz input.
class BytesSource : public ActSource {
public:
    BytesSource(const std::uint8_t* Data, std::size_t Size) : data_(Data), size_(Size) {}
    bool Empty() const override { return pos_ >= size_; }
    int Choose(const QStringList& Options) override;

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// The decisions named one by one; a name the options lack ends the script.
class ScriptSource : public ActSource {
public:
    explicit ScriptSource(QStringList Names) : names_(std::move(Names)) {}
    bool Empty() const override { return pos_ >= names_.size(); }
    int Choose(const QStringList& Options) override;
    // The name that no option matched, empty when all did.
    const QString& Unmatched() const { return unmatched_; }

private:
    QStringList names_;
    qsizetype pos_ = 0;
    QString unmatched_;
};

}  // namespace dropdownacts
