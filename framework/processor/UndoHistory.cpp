// Undo and redo over whole-state snapshots, kept on the message thread only.

#include "framework/processor/BaseProcessor.h"
#include "framework/processor/StateTree.h"

#include <cmath>
#include <map>

namespace ambient
{
namespace
{
constexpr size_t maxUndoEntries = 100;

// Values this close count as unchanged, so a knob's float round trip adds no step.
constexpr double sameValueTolerance = 0.00001;

bool isMessageThread()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr && messageManager->isThisTheMessageThread();
}
} // namespace

bool BaseProcessor::isSameSnapshot(const juce::ValueTree& entry, const juce::ValueTree& snapshot)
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

        if (std::abs(a - b) > std::max(std::abs(a), 1.0) * sameValueTolerance)
            return false;

        ++matched;
    }

    return matched == snapshotCount;
}

void BaseProcessor::pushUndoState()
{
    if (!isMessageThread())
        return;

    auto snapshot = createSnapshot();

    if (undoIndex >= 0 && isSameSnapshot(undoHistory[(size_t)undoIndex], snapshot))
        return;

    undoHistory.resize((size_t)(undoIndex + 1));
    undoHistory.push_back(std::move(snapshot));

    if (undoHistory.size() > maxUndoEntries)
        undoHistory.erase(undoHistory.begin());

    undoIndex = static_cast<int>(undoHistory.size()) - 1;
}

void BaseProcessor::resetUndoHistory()
{
    undoHistory.clear();
    undoIndex = -1;
    pushUndoState();
}

void BaseProcessor::performUndoable(const std::function<void()>& change)
{
    pushUndoState();
    change();
    pushUndoState();
    sendChangeMessage();
}

void BaseProcessor::undo()
{
    pushUndoState();

    // A copy: applying it notifies listeners, which may record history of their own.
    if (undoIndex > 0)
        applySnapshot(juce::ValueTree(undoHistory[(size_t)--undoIndex]));

    sendChangeMessage();
}

void BaseProcessor::redo()
{
    if (undoIndex >= 0 && undoIndex < getUndoHistorySize() - 1)
        applySnapshot(juce::ValueTree(undoHistory[(size_t)++undoIndex]));

    sendChangeMessage();
}

bool BaseProcessor::canUndo()
{
    if (undoIndex > 0)
        return true;

    return undoIndex == 0 && !isSameSnapshot(undoHistory.front(), createSnapshot());
}

bool BaseProcessor::canRedo() const
{
    return undoIndex >= 0 && undoIndex < getUndoHistorySize() - 1;
}

} // namespace ambient
