// Undo and redo over whole-state snapshots, kept on the message thread only.

#include "framework/processor/UndoHistory.h"

#include "framework/processor/BaseProcessor.h"
#include "framework/processor/StateTree.h"

#include <cmath>
#include <map>

namespace ambient
{
namespace
{
// Values this close count as unchanged, so a knob's float round trip adds no step.
constexpr double sameValueTolerance = 0.00001;

// Asks without creating a message manager; where none exists the answer is false and pushUndoState
// records nothing.
bool isMessageThread()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr && messageManager->isThisTheMessageThread();
}
} // namespace

// Properties on the root itself are not compared, so a snapshot differing only there counts as the
// same sound.
bool UndoHistory::isSameSound(const juce::ValueTree& entry, const juce::ValueTree& snapshot)
{
    for (const auto& type : {state::extraType, state::varyType})
        if (!entry.getChildWithName(type).isEquivalentTo(snapshot.getChildWithName(type)))
            return false;

    // The first child of the new snapshot with each ID, as a lookup finds it.
    std::map<juce::String, juce::ValueTree> snapshotParameters;
    int snapshotCount = 0;

    for (const auto& child : snapshot)
    {
        if (!child.hasProperty(state::idProperty))
            continue;

        ++snapshotCount;
        snapshotParameters.emplace(child[state::idProperty].toString(), child);
    }

    int matched = 0;

    for (const auto& child : entry)
    {
        if (!child.hasProperty(state::idProperty))
            continue;

        const auto found = snapshotParameters.find(child[state::idProperty].toString());

        if (found == snapshotParameters.end())
            return false;

        const auto a = static_cast<double>(child[state::valueProperty]);
        const auto b = static_cast<double>(found->second[state::valueProperty]);

        // The tolerance grows with the entry's value above 1 and is fixed below it: 0.01 at 1000,
        // but 0.00001 at 0.5.
        if (std::abs(a - b) > std::max(std::abs(a), 1.0) * sameValueTolerance)
            return false;

        ++matched;
    }

    // Catches parameters that only the snapshot has: an entry with one and a snapshot with two
    // gives 1 against 2.
    return matched == snapshotCount;
}

void UndoHistory::push(juce::ValueTree snapshot)
{
    if (current >= 0 && isSameSound(entries[(size_t)current], snapshot))
        return;

    // Drops what redo would have reached: with five entries and current at 2, three remain. An
    // unchanged snapshot has returned already, so it leaves redo intact.
    entries.resize((size_t)(current + 1));
    entries.push_back(std::move(snapshot));

    // Each push adds one entry, so removing one is enough to get back to the limit. The index is
    // set afterwards because the erase shifts the entries down.
    if (entries.size() > maxEntries)
        entries.erase(entries.begin());

    current = static_cast<int>(entries.size()) - 1;
}

juce::ValueTree UndoHistory::stepBack()
{
    // A copy: applying it notifies listeners, which may record history of their own.
    return current > 0 ? juce::ValueTree(entries[(size_t)--current]) : juce::ValueTree();
}

juce::ValueTree UndoHistory::stepForward()
{
    return current >= 0 && current < size() - 1 ? juce::ValueTree(entries[(size_t)++current])
                                                : juce::ValueTree();
}

bool UndoHistory::canStepBack(const juce::ValueTree& soundNow) const
{
    return current > 0 || (current == 0 && !isSameSound(entries.front(), soundNow));
}

bool UndoHistory::canStepForward() const
{
    return current >= 0 && current < size() - 1;
}

void UndoHistory::clear()
{
    entries.clear();
    current = -1;
}

bool BaseProcessor::isSameSnapshot(const juce::ValueTree& entry, const juce::ValueTree& snapshot)
{
    return UndoHistory::isSameSound(entry, snapshot);
}

void BaseProcessor::pushUndoState()
{
    if (isMessageThread())
        undoHistory.push(createSnapshot());
}

void BaseProcessor::resetUndoHistory()
{
    undoHistory.clear();
    pushUndoState();
}

void BaseProcessor::performUndoable(const std::function<void()>& change)
{
    // Records edits made since the last entry, such as a knob move, so undo returns to the state
    // just before this change. If the change alters nothing, the second push adds no step.
    pushUndoState();
    change();
    pushUndoState();
    sendChangeMessage();
}

void BaseProcessor::undo()
{
    // Saves the present sound first, so redo can return to it. With only A recorded and the sound
    // now B, the history becomes A, B, and the step back gives A.
    pushUndoState();

    if (const auto earlier = undoHistory.stepBack(); earlier.isValid())
        applySnapshot(earlier);

    sendChangeMessage();
}

void BaseProcessor::redo()
{
    // Nothing is pushed first, because a sound that differs from the current entry would cut off
    // the very entries redo needs.
    if (const auto later = undoHistory.stepForward(); later.isValid())
        applySnapshot(later);

    sendChangeMessage();
}

bool BaseProcessor::canUndo()
{
    // The snapshot is built only at index 0, where the answer depends on whether the sound has
    // moved from the first entry; an empty history has index -1 and gives false.
    return undoHistory.index() > 0 || (undoHistory.index() == 0 && undoHistory.canStepBack(createSnapshot()));
}

bool BaseProcessor::canRedo() const
{
    return undoHistory.canStepForward();
}

} // namespace ambient
