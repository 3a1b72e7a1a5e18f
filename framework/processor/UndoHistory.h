#pragma once

// Undo and redo as a history of whole-state snapshots (the snapshot form of the state tree), at most
// maxEntries of them, with an index at the current one. A snapshot that is the same sound as the current
// entry adds no step. Plain data, used on the message thread only.

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

namespace ambient
{

class UndoHistory
{
public:
    static constexpr size_t maxEntries = 100;

    // Adds the snapshot after the current entry (dropping the ones a redo would have reached), unless it is
    // the same sound as the current entry; the oldest entry goes when there are more than maxEntries.
    void push(juce::ValueTree snapshot);

    // The entry before (after) the current one, which becomes current; an invalid tree when there is none.
    juce::ValueTree stepBack();
    juce::ValueTree stepForward();

    // Undo is possible when there is an earlier entry, or the sound now differs from the only one.
    bool canStepBack(const juce::ValueTree& soundNow) const;
    bool canStepForward() const;

    void clear();
    int size() const { return static_cast<int>(entries.size()); }
    int index() const { return current; }

    // The same sound: equal "EXTRA" and "VARY" children and the same parameter values (values this
    // close count as equal, so a knob's float round trip adds no step).
    static bool isSameSound(const juce::ValueTree& entry, const juce::ValueTree& snapshot);

private:
    std::vector<juce::ValueTree> entries;
    int current = -1;
};

} // namespace ambient
