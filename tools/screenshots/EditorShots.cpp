#include "tools/screenshots/EditorShots.h"

#include "framework/editor/GenericEditor.h"
#include "framework/editor/Knob.h"
#include "layout_editor/LayoutEditor.h"
#include "tools/screenshots/Session.h"
#include "tools/shared/PngFile.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <typeinfo>
#include <vector>

namespace nimbet::screenshots
{
namespace
{

// Enough of the phrase for the buffer picture to fill and several grains to be playing.
constexpr double phraseSeconds = 4.0;
// Long enough for the editor's and the knobs' timers to have run a few times.
constexpr int settleMs = 150;
// Away from the pointer, which xvfb leaves at the screen's centre, so no menu item is hovered.
const juce::Point<int> windowOrigin{40, 40};

using Render = std::function<juce::Image(float scale)>;

bool writeBothScales(const juce::File& folder, const juce::String& name, const Render& render)
{
    for (const int scale : {1, 2})
    {
        const auto file = folder.getChildFile(name + (scale == 1 ? ".png" : "@2x.png"));
        if (!tools::writePng(render(static_cast<float>(scale)), file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return false;
        }
        std::cout << file.getFullPathName() << "\n";
    }
    return true;
}

juce::Image snapshot(juce::Component& component, float scale)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, scale);
}

bool effectEditorShot(const juce::File& folder, const juce::String& name, bool withGrains)
{
    auto processor = makePreparedProcessor();
    if (withGrains)
        feedPhrase(*processor, phraseSeconds);

    std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditorIfNeeded());
    pumpMessages(settleMs);
    return writeBothScales(folder, name, [&](float scale) { return snapshot(*editor, scale); });
}

bool genericEditorShot(const juce::File& folder)
{
    auto processor = makePreparedProcessor();
    ambient::GenericEditor editor(*processor);
    pumpMessages(settleMs);
    return writeBothScales(folder, "generic-editor", [&](float scale) { return snapshot(editor, scale); });
}

// JUCE's menu windows are a private class; its name is the only way to tell them from other
// desktop windows such as drop shadows.
bool isMenuWindow(juce::Component& window)
{
    return juce::String(typeid(window).name()).contains("MenuWindow");
}

// The open menu windows, in the order they opened, once there are `count` of them.
std::vector<juce::Component*> waitForMenus(size_t count)
{
    std::vector<juce::Component*> menus;
    auto& desktop = juce::Desktop::getInstance();
    for (int attempt = 0; attempt < 100 && menus.size() < count; ++attempt)
    {
        pumpMessages(10);
        menus.clear();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent(i); window->isVisible() && isMenuWindow(*window))
                menus.push_back(window);
    }
    return menus;
}

// Opens the submenu of the item `down` steps into the one open menu, the way the keyboard does
// (down, then right). The menus in drawing order, the submenu over the menu it came from; empty
// when they did not open.
std::vector<juce::Component*> unfoldSubmenu(int down)
{
    auto menus = waitForMenus(1);
    if (menus.size() != 1)
        return {};

    auto* first = menus.front();
    for (int i = 0; i < down; ++i)
        first->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    first->keyPressed(juce::KeyPress(juce::KeyPress::rightKey));
    menus = waitForMenus(2);
    if (menus.size() != 2)
        return {};

    std::stable_partition(menus.begin(), menus.end(), [first](auto* menu) { return menu == first; });
    return menus;
}

// The editor with the menu windows drawn over it where they stand on the screen; the picture grows
// to hold a menu that reaches past the editor's edge.
juce::Image editorWithMenus(juce::Component& editor, const std::vector<juce::Component*>& menus, float scale)
{
    const auto origin = editor.getScreenPosition();
    auto area = editor.getLocalBounds();
    for (auto* menu : menus)
        area = area.getUnion(menu->getScreenBounds() - origin);

    juce::Image picture(juce::Image::ARGB, juce::roundToInt(static_cast<float>(area.getWidth()) * scale),
                        juce::roundToInt(static_cast<float>(area.getHeight()) * scale), true);
    juce::Graphics g(picture);
    const auto place = [&](juce::Component& component, juce::Point<int> at)
    {
        const auto offset = (at - area.getPosition()).toFloat() * scale;
        g.drawImageAt(snapshot(component, scale), juce::roundToInt(offset.x), juce::roundToInt(offset.y));
    };

    place(editor, {});
    for (auto* menu : menus)
        place(*menu, menu->getScreenPosition() - origin);
    return picture;
}

// The browse menu as the name button opens it, with the factory list unfolded the way the keyboard
// does it (down to the first item, right into its submenu).
bool presetMenuShot(const juce::File& folder)
{
    if (!hasDisplay())
    {
        std::cerr << "preset-menu: needs a display with a window manager (xvfb-run with openbox)\n";
        return false;
    }

    auto processor = makePreparedProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> owned(processor->createEditorIfNeeded());
    auto* editor = dynamic_cast<ambient::EditorBase*>(owned.get());
    if (editor == nullptr)
    {
        std::cerr << "preset-menu: the effect's editor has no preset bar\n";
        return false;
    }

    showFocused(*editor, windowOrigin);
    pumpMessages(settleMs);

    editor->getPresetBar().showMenu();
    const auto menus = unfoldSubmenu(1);
    bool ok = !menus.empty();

    if (ok)
        ok = writeBothScales(folder, "preset-menu",
                             [&](float scale) { return editorWithMenus(*editor, menus, scale); });
    else
        std::cerr << "preset-menu: the menu and its factory list did not open\n";

    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages(settleMs);
    editor->removeFromDesktop();
    return ok;
}

// The effect's editor on the display, for the shots that open a menu or a dialog in it.
struct ShownEditor
{
    ShownEditor()
        : processor(makePreparedProcessor())
        , owned(processor->createEditorIfNeeded())
        , editor(dynamic_cast<effect_layout::Editor*>(owned.get()))
    {
        if (editor == nullptr)
            return;
        showFocused(*editor, windowOrigin);
        pumpMessages(settleMs);
    }

    ~ShownEditor()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        pumpMessages(settleMs);
        if (editor != nullptr)
            editor->removeFromDesktop();
    }

    std::unique_ptr<diriz_azurova::DirizAzurovaProcessor> processor;
    std::unique_ptr<juce::AudioProcessorEditor> owned;
    effect_layout::Editor* editor;
};

// The Size knob's right-click menu with its random ranges unfolded.
bool knobMenuShot(const juce::File& folder)
{
    ShownEditor shown;
    auto* knob =
        shown.editor != nullptr ? dynamic_cast<ambient::Knob*>(shown.editor->componentFor("size")) : nullptr;
    if (!hasDisplay() || knob == nullptr)
    {
        std::cerr << "knob-menu: needs a display with a window manager and the Size knob\n";
        return false;
    }

    knob->getSlider().setRangeAsEdit(0.25f);
    knob->showMenu();
    if (const auto menus = unfoldSubmenu(3); !menus.empty())
        return writeBothScales(folder, "knob-menu",
                               [&](float scale) { return editorWithMenus(*shown.editor, menus, scale); });
    std::cerr << "knob-menu: the menu and its random ranges did not open\n";
    return false;
}

// The box for typing a value, open over the Feedback knob's readout, and the save dialog over the
// editor at its smallest size.
bool entryAndDialogShots(const juce::File& folder)
{
    ShownEditor shown;
    auto* knob = shown.editor != nullptr
                     ? dynamic_cast<ambient::Knob*>(shown.editor->componentFor("feedback"))
                     : nullptr;
    if (knob == nullptr)
    {
        std::cerr << "value-entry: the editor has no Feedback knob\n";
        return false;
    }

    knob->showValueEntry();
    pumpMessages(settleMs);
    bool ok =
        writeBothScales(folder, "value-entry", [&](float scale) { return snapshot(*shown.editor, scale); });
    knob->closeValueEntry();

    const auto small = [](int size)
    { return juce::roundToInt(ambient::BaseProcessor::smallestEditorScale * static_cast<float>(size)); };
    shown.editor->setSize(small(shown.editor->getDesignWidth()), small(shown.editor->getDesignHeight()));
    shown.editor->getPresetBar().showSaveDialog();
    pumpMessages(settleMs);
    ok = writeBothScales(folder, "save-dialog-small",
                         [&](float scale) { return snapshot(*shown.editor, scale); }) &&
         ok;
    return ok;
}

} // namespace

bool writeEditorShots(const juce::File& folder)
{
    bool ok = effectEditorShot(folder, "editor-idle", false);
    ok = effectEditorShot(folder, "editor-grains", true) && ok;
    ok = presetMenuShot(folder) && ok;
    ok = knobMenuShot(folder) && ok;
    ok = entryAndDialogShots(folder) && ok;
    ok = genericEditorShot(folder) && ok;
    return ok;
}

} // namespace nimbet::screenshots
