#pragma once

// The table of key sequences that every owner-drawn control acting on a key
// must pass, typed with the key presses of KeyPresses.h.

#include "tests/support/KeyPresses.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace testsupport {

// One step of a key sequence: the key goes down or comes up, typed or repeated
// by the keyboard while held.
struct KeyStep {
    QEvent::Type type;
    bool autoRepeat;
};

struct KeySequence {
    const char* name;
    std::vector<KeyStep> steps;
    int activations;
};

// What a control that acts on a key does: once per press and release, nothing
// for a release whose press it never saw, once for a held key that repeats.
inline const std::vector<KeySequence>& KeyActivationSequences()
{
    static const std::vector<KeySequence> sequences = {
        {"press and release", {{QEvent::KeyPress, false}, {QEvent::KeyRelease, false}}, 1},
        {"release alone", {{QEvent::KeyRelease, false}}, 0},
        {"held down, repeating",
         {{QEvent::KeyPress, false},
          {QEvent::KeyRelease, true},
          {QEvent::KeyPress, true},
          {QEvent::KeyRelease, true},
          {QEvent::KeyPress, true},
          {QEvent::KeyRelease, false}},
         1},
        {"repeats of a press made elsewhere, then the release",
         {{QEvent::KeyPress, true}, {QEvent::KeyRelease, true}, {QEvent::KeyPress, true}, {QEvent::KeyRelease, false}},
         0},
        {"two presses and releases",
         {{QEvent::KeyPress, false}, {QEvent::KeyRelease, false}, {QEvent::KeyPress, false}, {QEvent::KeyRelease, false}},
         2},
    };
    return sequences;
}

// One owner-drawn control under the table: `prepare` puts it in its starting
// state (focused where it takes keys); `activations` counts what it did.
struct KeyActivationRow {
    const char* control;
    QWidget* window;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::function<void()> prepare;
    std::function<int()> activations;
};

inline void ExpectKeyActivations(const KeyActivationRow& row)
{
    for (const KeySequence& sequence : KeyActivationSequences()) {
        row.prepare();
        const int before = row.activations();
        for (const KeyStep& step : sequence.steps) {
            if (step.type == QEvent::KeyPress)
                PressKey(*row.window, row.key, row.modifiers, step.autoRepeat);
            else
                ReleaseKey(*row.window, row.key, row.modifiers, step.autoRepeat);
        }
        EXPECT_EQ(row.activations() - before, sequence.activations) << row.control << ": " << sequence.name;
    }
}

} // namespace testsupport
