#pragma once

// Where a driver of generated acts takes its choices from: a seeded generator
// in the tests, the fuzzer's input bytes in a fuzz target. A source that has
// run dry answers 0 to every choice and says so, so that the driver stops.

#include <cstddef>
#include <cstdint>
#include <random>

namespace gridmodel {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // A number in [0, count); 0 when count is 0 or less.
    virtual int pick(int count) = 0;
    virtual bool empty() const = 0;
    // A number in [low, high].
    int between(int low, int high) { return high <= low ? low : low + pick(high - low + 1); }
    bool chance(int percent) { return pick(100) < percent; }
};

// A fixed number of choices from a seeded generator.
class SeededSource : public ByteSource {
public:
    SeededSource(uint32_t seed, int choices) : engine_(seed), left_(choices) {}
    int pick(int count) override
    {
        if (count <= 0 || left_ <= 0)
            return 0;
        --left_;
        return int(engine_() % uint32_t(count));
    }
    bool empty() const override { return left_ <= 0; }

private:
    std::mt19937 engine_;
    int left_;
};

// The choices read from a buffer, one or two bytes each.
class BufferSource : public ByteSource {
public:
    BufferSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    int pick(int count) override
    {
        if (count <= 0 || pos_ >= size_)
            return 0;
        unsigned value = data_[pos_++];
        if (count > 256 && pos_ < size_)
            value = value << 8 | data_[pos_++];
        return int(value % unsigned(count));
    }
    bool empty() const override { return pos_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

} // namespace gridmodel
