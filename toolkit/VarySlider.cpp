/*
 * Extends a JUCE slider with a second value, a range around the main one, edited by dragging with
 * Alt or after arming. A press is classified once in mouseDown as menu, range edit or ordinary
 * slider drag, and the flags set there steer mouseDrag and mouseUp until release. Painters learn
 * the range and its live offset from component properties, which the edits write at once and
 * refresh() brings up to date with outside changes. Arrow, Home and End keys move the main value.
 */
#include "toolkit/VarySlider.h"

#include "toolkit/PropertyKeys.h"

#include <cmath>
#include <utility>

namespace vx
{

// Repaints only when something visible has changed, so it can be called often. Without a
// getLiveOffset callback the offset counts as zero.
void VarySlider::refresh()
{
    if (!hasRangeFeatures())
        return;

    const float range = getRange();
    const float live = getLiveOffset != nullptr ? getLiveOffset() : 0.0f;
    const auto& props = getProperties();
    // A property not yet set reads as 0, so a range of zero causes no first repaint. A float
    // survives the trip through double unchanged, which makes the exact comparison below
    // dependable.
    const auto shownRange = static_cast<float>(static_cast<double>(props[keys::vxVaryRange]));
    const auto shownLive = static_cast<float>(static_cast<double>(props[keys::vxVaryLive]));

    if (range == shownRange && live == shownLive)
        return;

    getProperties().set(keys::vxVaryRange, static_cast<double>(range));
    getProperties().set(keys::vxVaryLive, static_cast<double>(live));
    repaint();
}

juce::String VarySlider::rangeText() const
{
    // Round half to even, so 12.5 % reads 12 and 37.5 % reads 38.
    const long percent = hasRangeFeatures() ? std::lrint(100.0 * static_cast<double>(getRange())) : 0L;
    return juce::String::fromUTF8("Vary \xc2\xb1") + juce::String(static_cast<juce::int64>(percent)) + " %";
}

// Stores the range and height at the press as fixed anchors for mouseDrag, and opens the edit that
// mouseUp closes with onRangeEditEnd.
void VarySlider::beginRangeEdit(const juce::MouseEvent& e)
{
    rangeEdit = true;
    startRange = getRange();
    startY = e.position.y;
    if (onRangeEditStart)
        onRangeEditStart();
    repaint();
}

void VarySlider::mouseDown(const juce::MouseEvent& e)
{
    // Remembered until release so that the drag and the release of a menu press do nothing; the
    // base slider never sees that press.
    menuPress = e.mods.isPopupMenu();
    // Arming lasts for one press. It is used up even when the press opens the menu or the slider
    // is disabled.
    const bool armed = std::exchange(rangeDrawArmed, false);

    if (menuPress)
    {
        if (onContextMenu)
            onContextMenu();
        return;
    }

    // If any of these conditions fails, the press goes to the base class as an ordinary one, even
    // with Alt held.
    if ((e.mods.isAltDown() || armed) && hasRangeFeatures() && isEnabled())
    {
        beginRangeEdit(e);
        return;
    }
    juce::Slider::mouseDown(e);
}

void VarySlider::mouseDrag(const juce::MouseEvent& e)
{
    if (menuPress)
        return;

    if (rangeEdit)
    {
        // Always from the press point, so pressing or releasing Shift mid-drag changes the rate
        // without a jump in accumulated error.
        float travel = (startY - e.position.y) / pixelsPerRange;
        if (e.mods.isShiftDown())
            travel *= fineFactor;
        // Upward movement is positive. Half of pixelsPerRange upwards from a range of 0.2 gives
        // 0.7 before the limit, or less with Shift through fineFactor.
        const float r = juce::jlimit(0.0f, maxRange, startRange + travel);
        setRange(r);
        // Written here as well so that the repaint below shows the new range without waiting for
        // refresh().
        getProperties().set(keys::vxVaryRange, static_cast<double>(r));
        repaintWithParent();
        return;
    }
    if (isEnabled())
        juce::Slider::mouseDrag(e);
}

void VarySlider::mouseUp(const juce::MouseEvent& e)
{
    if (std::exchange(menuPress, false))
        return;
    if (rangeEdit)
    {
        // Cleared before the callback, so the edit already counts as finished while onRangeEditEnd
        // runs.
        rangeEdit = false;
        if (onRangeEditEnd)
            onRangeEditEnd();
        repaintWithParent();
        return;
    }
    juce::Slider::mouseUp(e);
}

void VarySlider::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (e.mods.isAltDown() && hasRangeFeatures())
    {
        setRangeAsEdit(0.0f);
        return;
    }
    if (isEnabled())
        juce::Slider::mouseDoubleClick(e);
}

// Makes one complete edit of a single change, with the same start and end callbacks as a drag, so
// listeners can treat both alike.
void VarySlider::setRangeAsEdit(float range)
{
    if (!hasRangeFeatures())
        return;

    const float r = juce::jlimit(0.0f, maxRange, range);
    if (onRangeEditStart)
        onRangeEditStart();
    setRange(r);
    getProperties().set(keys::vxVaryRange, static_cast<double>(r));
    if (onRangeEditEnd)
        onRangeEditEnd();
    repaintWithParent();
}

// Steps in proportion of travel, not in value, so a skewed slider moves evenly. A key that is not
// a step key returns the current value, which keyPressed takes as no change.
double VarySlider::keyboardTarget(const juce::KeyPress& key)
{
    const auto value = getValue();
    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::homeKey)
        return getMinimum();
    if (code == juce::KeyPress::endKey)
        return getMaximum();

    const bool up = code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey;
    const bool down = code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey;
    if (!up && !down)
        return value;

    const double direction = up ? 1.0 : -1.0;
    const double step = key.getModifiers().isShiftDown() ? fineKeyStep : keyStep;
    const double proportion = juce::jlimit(0.0, 1.0, valueToProportionOfLength(value) + direction * step);
    auto target = proportionOfLengthToValue(proportion);

    // The target snaps to the grid counted from the minimum. For a range of 0 to 10 with interval
    // 1, a step of 0.01 from 3 gives 3.1, which rounds back to 3 and is therefore moved on to 4.
    const double interval = getInterval();
    if (interval > 0.0)
    {
        target = getMinimum() + interval * std::round((target - getMinimum()) / interval);
        // A step smaller than one value of an integer parameter would never move it.
        if (target == value)
            target = value + direction * interval;
    }
    // The forced interval can overshoot: from 10 in that range it gives 11, which is brought back
    // to 10.
    return juce::jlimit(getMinimum(), getMaximum(), target);
}

bool VarySlider::keyPressed(const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    const bool handled = code == juce::KeyPress::upKey || code == juce::KeyPress::downKey ||
                         code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey ||
                         code == juce::KeyPress::homeKey || code == juce::KeyPress::endKey;
    const auto mods = key.getModifiers();

    // Shift alone makes the step fine; with any other modifier the key belongs to someone else.
    if (!handled || mods.isCommandDown() || mods.isCtrlDown() || mods.isAltDown() || !isEnabled())
        return false;

    const auto target = keyboardTarget(key);
    // With onKeyboardValue set, applying the value is left to the callback. Otherwise the slider
    // changes itself and notifies its listeners before this call returns.
    if (target != getValue())
    {
        if (onKeyboardValue)
            onKeyboardValue(target);
        else
            setValue(target, juce::sendNotificationSync);
    }
    // Also true when the value is already at its limit, so the key press is not passed on to a
    // parent.
    return true;
}

void VarySlider::repaintWithParent()
{
    repaint();
    // The knob paints the caption and the range ring around the slider, so it has to follow.
    if (auto* parent = getParentComponent())
        parent->repaint();
}

} // namespace vx
