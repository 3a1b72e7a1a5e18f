/*
 * Tests the editor's frame, from plain functions up to a live component. The geometry tests cover
 * the functions that turn a window size and scale into header, content and help bar rectangles;
 * the next groups cover the backdrop's decoded and scaled images and the choice of a dropped audio
 * file. The EditorBase tests then resize, drop files on and paint a ShellEditor, partly comparing
 * it with those same functions. Decoded resources outlive a single test, so their counts are
 * compared before and after a call, not with a fixed total.
 */
#include "EditorTestSupport.h"

#include "framework/editor/AudioFileDrop.h"
#include "framework/editor/Backdrop.h"
#include "framework/editor/EditorGeometry.h"
#include "framework/processor/EffectName.h"
#include "toolkit/Fonts.h"
#include "toolkit/HeaderPainter.h"
#include "toolkit/PropertyKeys.h"

#include <gtest/gtest.h>

namespace
{
using namespace ambient;
using editor_testing::IsolatedProcessor;
using editor_testing::ShellEditor;

// ---- Geometry

TEST(EditorGeometry, DoubleSizeDoublesHeaderAndHelpBar)
{
    // 1600 / 800 = 2, so the header of 36 becomes 72 and the help bar of 26 becomes 52, which
    // leaves 1000 - 72 - 52 = 876 for the content.
    const float s = editorScale(1600, 800);
    EXPECT_FLOAT_EQ(s, 2.0f);
    EXPECT_EQ(contentArea(1600, 1000, s), juce::Rectangle<int>(0, 72, 1600, 876));
    EXPECT_EQ(classicHeader(1600, 1000, s, false).helpBar, juce::Rectangle<int>(0, 948, 1600, 52));
}

// A design width of 0 cannot be divided by, so the scale has to be a usable 1.
TEST(EditorGeometry, ScaleFallsBackToOneWithoutDesignWidth)
{
    EXPECT_FLOAT_EQ(editorScale(500, 0), 1.0f);
}

TEST(EditorGeometry, ContentAreaNeverNegative)
{
    // Header and help bar need 36 + 26 = 62, more than the 40 there are. The height stops at 0
    // instead of going to -22, and the top stays under the header.
    EXPECT_EQ(contentArea(100, 40, 1.0f), juce::Rectangle<int>(0, 36, 100, 0));
}

TEST(EditorGeometry, DarkTopRoundsHalvesToEven)
{
    EXPECT_EQ(darkTopHeight(1.0f), 36);
    // Rounding halves up would give 41.
    EXPECT_EQ(darkTopHeight(1.125f), 40); // 40.5
    EXPECT_EQ(darkTopHeight(1.5f), 54);
}

// The random bar stays where it is in both cases. The button's 84 and its gap of 12 come out of
// the preset bar's room, so a hidden button must return an empty rectangle for that room to be
// given back.
TEST(EditorGeometry, InvisibleAdvancedButtonTakesNoRoom)
{
    const auto without = classicHeader(800, 500, 1.0f, false);
    const auto with = classicHeader(800, 500, 1.0f, true);

    EXPECT_TRUE(without.advancedButton.isEmpty());
    EXPECT_EQ(without.randomBar, with.randomBar);
    EXPECT_EQ(with.advancedButton.getWidth(), 84);
    EXPECT_EQ(with.advancedButton.getRight(), with.randomBar.getX() - 12);
    EXPECT_LE(with.presetBar.getRight(), with.advancedButton.getX());

    // Without the button the preset bar is centred between the title and the random bar's gap.
    const int title = static_cast<int>(vx::textWidth(vx::titleFont(15.5f), ambient::effectName) + 40.0f);
    const int leftMargin = without.presetBar.getX() - title;
    const int rightMargin = without.randomBar.getX() - 12 - without.presetBar.getRight();
    // One pixel of tolerance, because an odd remainder cannot be split evenly between the two
    // sides.
    EXPECT_NEAR(leftMargin, rightMargin, 1);
    EXPECT_EQ(without.presetBar.getY(), 7);
    EXPECT_EQ(without.presetBar.getHeight(), 22);
}

TEST(EditorGeometry, ClassicRandomBarEndsAtTheBrandReserve)
{
    const auto bounds = classicHeader(800, 500, 1.0f, false);
    // At scale 1 the header's 0.3 * 36 = 10.8 is below the cap of 11, so the brand is measured at
    // 10.8. The reserve is cut to whole pixels before it is subtracted from the width.
    const float reserve = 30.0f + vx::brandWidth(juce::jmin(11.0f, 0.3f * 36.0f));
    EXPECT_EQ(bounds.randomBar.getRight(), 800 - static_cast<int>(reserve));
    EXPECT_EQ(bounds.randomBar.getWidth(), 230);
}

TEST(EditorGeometry, LayoutHeaderBlocksFollowTheDesignWidth)
{
    // The tagline only counts from 900 design units; below 680 the right block is the bare mark.
    EXPECT_GT(layoutLeftBlock(900.0f), layoutLeftBlock(899.0f) + 14.0f);
    // One unit either side of the limit, to show that 680 itself already gets the full brand.
    EXPECT_FLOAT_EQ(layoutRightBlock(679.0f), 56.2f);
    EXPECT_FLOAT_EQ(layoutRightBlock(680.0f), vx::brandWidth(12.5f) + 24.0f);

    const auto narrow = layoutHeader(660, 472, 1.0f);
    EXPECT_EQ(narrow.randomBar, juce::Rectangle<int>(356, 7, 248, 22)); // 660 - 56.2 - 248 = 355.8

    // The blocks must be chosen by 1376 / 2 = 688 design units. Taken as it stands, 1376 would
    // pass the limit of 900 and make room for the tagline.
    const auto doubled = layoutHeader(1376, 944, 2.0f);
    const auto single = layoutHeader(688, 472, 1.0f);
    // Each position is rounded at its own scale, so twice the single one may be a pixel off.
    EXPECT_NEAR(doubled.randomBar.getX(), 2 * single.randomBar.getX(), 1);
    EXPECT_EQ(doubled.randomBar.getWidth(), 496);
    EXPECT_EQ(doubled.helpBar, juce::Rectangle<int>(0, 944 - 52, 1376, 52));
    EXPECT_LE(single.presetBar.getRight(), single.randomBar.getX());
}

TEST(EditorGeometry, DesignRectsScaleEachValueAndNeverTurnNegative)
{
    // Scaling the width by itself matters here: rounding the edges instead, 15 and 64.5 with
    // halves to even, would leave a width of 49.
    EXPECT_EQ(scaledDesignRect(10, 10, 33, 20, 1.5f), juce::Rectangle<int>(15, 15, 50, 30)); // 49.5 -> 50
    EXPECT_EQ(scaledDesignRect(0, 0, -40, 22, 1.0f).getWidth(), 0);
}

// ---- Backdrop

TEST(Backdrop, DecodesTheResourceOnce)
{
    const auto& first = decodedResource(backdropResource);
    ASSERT_TRUE(first.isValid());
    // Read after the first call, since an earlier test may already have decoded the same resource.
    // The equal address then shows that the stored image itself is returned, not a copy.
    const int lookups = decodedResourceCount();
    EXPECT_EQ(&decodedResource(backdropResource), &first);
    EXPECT_EQ(decodedResourceCount(), lookups);
}

// A failed lookup is stored like a successful one, so asking again for a missing name does not
// search again. The scaled cache passes the null image on instead of failing.
TEST(Backdrop, MissingResourceIsKeptAsNull)
{
    EXPECT_FALSE(decodedResource("no_such_resource_png").isValid());
    const int lookups = decodedResourceCount();
    EXPECT_FALSE(decodedResource("no_such_resource_png").isValid());
    EXPECT_EQ(decodedResourceCount(), lookups);

    ScaledImageCache cache;
    EXPECT_FALSE(cache.get("no_such_resource_png", 100, 60).isValid());
}

TEST(Backdrop, CoverCropKeepsTheCentre)
{
    // Left and right quarters red, middle half green: a square target shows only green.
    juce::Image source(juce::Image::RGB, 400, 100, true);
    {
        // The inner block ends the Graphics, and with it the drawing, before the image is read.
        juce::Graphics g(source);
        g.fillAll(juce::Colours::red);
        g.setColour(juce::Colours::lime);
        g.fillRect(100, 0, 200, 100);
    }

    // Covering 40 x 40 scales by 40 / 100 = 0.4 to 160 x 40 and keeps the middle 40 columns, which
    // are source columns 150 to 250 and lie well inside the green. Squeezing the whole image in
    // would leave red at columns 0 and 39.
    const auto scaled = coverScaled(source, 40, 40);
    ASSERT_EQ(scaled.getWidth(), 40);
    ASSERT_EQ(scaled.getHeight(), 40);
    for (int x : {0, 20, 39})
        EXPECT_GT(scaled.getPixelAt(x, 20).getGreen(), 200) << x;
    EXPECT_LT(scaled.getPixelAt(0, 20).getRed(), 60);

    // An empty target gives a null image, so callers have to expect one.
    EXPECT_FALSE(coverScaled(source, 0, 10).isValid());
}

TEST(Backdrop, CacheKeepsTheLatestTwentyFiveSizes)
{
    ScaledImageCache cache;
    // juce::Image is a shared handle and its == compares the pixel data it points to, not the
    // colours. Equality below therefore means that nothing was scaled a second time.
    const auto first = cache.get(backdropResource, 40, 30);
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(first.getWidth(), 40);

    // The same size again is the same image, not a new entry.
    EXPECT_TRUE(cache.get(backdropResource, 40, 30) == first);
    EXPECT_EQ(cache.size(), 1u);

    // Widths 41 to 64 add 24 entries to the first one and fill the cache to exactly 25 without
    // pushing anything out.
    for (int i = 1; i < 25; ++i)
        cache.get(backdropResource, 40 + i, 30);
    EXPECT_EQ(cache.size(), 25u);
    EXPECT_TRUE(cache.contains(backdropResource, 40, 30));

    // The 26th size pushes out width 40, the oldest entry, and only that one: 41 is still there.
    cache.get(backdropResource, 100, 30);
    EXPECT_EQ(cache.size(), 25u);
    EXPECT_FALSE(cache.contains(backdropResource, 40, 30));
    EXPECT_TRUE(cache.contains(backdropResource, 41, 30));
}

TEST(Backdrop, DrawingUsesThePhysicalPixelSize)
{
    for (const float pixelScale : {1.0f, 1.5f, 2.0f})
    {
        const int w = 120;
        const int h = 80;
        juce::Image target(juce::Image::ARGB, static_cast<int>(w * pixelScale),
                           static_cast<int>(h * pixelScale), true);
        juce::Graphics g(target);
        // Stands for a display with a scale factor: the drawing code is still given 120 x 80, but
        // at 1.5 it must fetch an image of 180 x 120. Scaling to the logical size first would make
        // the backdrop blurred when it is enlarged again.
        g.addTransform(juce::AffineTransform::scale(pixelScale));
        drawBackdrop(g, {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)});

        EXPECT_TRUE(backdropCache().contains(backdropResource, target.getWidth(), target.getHeight()))
            << pixelScale;
    }
}

// ---- Audio files

struct DroppedFiles
{
    // The files are created empty, so the tests can only pass if acceptance goes by name and
    // existence and not by the audio inside.
    DroppedFiles()
    {
        folder.createDirectory();
        wav.create();
        mp3.create();
        text.create();
    }
    ~DroppedFiles() { folder.deleteRecursively(); }

    // Must stay the first member: the files below are initialised from it, and members are
    // initialised in the order they are declared. The Uuid keeps test runs at the same time out of
    // each other's folder.
    juce::File folder{juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getChildFile("nimbet-drop-test-" + juce::Uuid().toString())};
    juce::File wav = folder.getChildFile("loop.wav");
    // In capitals on purpose, to show that the case of the extension does not matter.
    juce::File mp3 = folder.getChildFile("LOUD.MP3");
    juce::File text = folder.getChildFile("notes.txt");
};

TEST(AudioFileDrop, AcceptsExistingAudioFilesOnly)
{
    DroppedFiles files;
    EXPECT_TRUE(isAcceptedAudioFile(files.wav));
    EXPECT_TRUE(isAcceptedAudioFile(files.mp3));
    EXPECT_FALSE(isAcceptedAudioFile(files.text));
    EXPECT_FALSE(isAcceptedAudioFile(files.folder));
    EXPECT_FALSE(isAcceptedAudioFile(files.folder.getChildFile("missing.wav")));

    // The order counts: the folder and the text file are passed over, and the MP3 wins because it
    // comes before the WAV.
    const juce::StringArray drag{files.folder.getFullPathName(), files.text.getFullPathName(),
                                 files.mp3.getFullPathName(), files.wav.getFullPathName()};
    EXPECT_EQ(firstAcceptedAudioFile(drag), files.mp3);
}

// ---- The shell

TEST(EditorBase, ClassicResizeScalesHeaderAndContent)
{
    IsolatedProcessor p;
    ShellEditor editor(p.processor);
    // setSize calls resized() before it returns, so the bounds can be read straight away.
    editor.setSize(1600, 1000);

    EXPECT_EQ(static_cast<int>(editor.getProperties()[vx::keys::vxDarkTop]), 72);
    EXPECT_EQ(editor.laidOut, juce::Rectangle<int>(0, 72, 1600, 876));
    EXPECT_EQ(editor.getHelpBar().getBounds(), juce::Rectangle<int>(0, 948, 1600, 52));
    EXPECT_FLOAT_EQ(editor.getHelpBar().getScale(), 2.0f);
    EXPECT_EQ(editor.getHelpBar().idleText, p.processor.getDescription());
    EXPECT_FALSE(editor.getAdvancedButton().isVisible());
    // Not merely hidden: without advanced controls the button is never added to the editor.
    EXPECT_EQ(editor.getAdvancedButton().getParentComponent(), nullptr);
    EXPECT_EQ(&editor.getPresetBar().getLookAndFeel(), &editor.getLookAndFeel());
}

// A layout with nothing but a size, which is enough for the scale, the limits and the aspect
// ratio.
vx::layout::Result designOf(int width, int height)
{
    vx::layout::Result layout;
    layout.width = width;
    layout.height = height;
    return layout;
}

TEST(EditorBase, InitialiseLayoutSetsSizeLimitsAndAspectRatio)
{
    IsolatedProcessor p;
    ShellEditor editor(p.processor);
    const auto layout = designOf(688, 472);
    editor.initialiseLayout(layout);

    EXPECT_TRUE(editor.isLayoutMode());
    EXPECT_EQ(editor.getWidth(), 688);
    EXPECT_EQ(editor.getHeight(), 472);
    EXPECT_TRUE(editor.getPresetBar().isLayoutMode());
    EXPECT_TRUE(editor.getPresetBar().getNameButton().compactStyle);
    EXPECT_TRUE(editor.getRandomBar().isLayoutMode());
    EXPECT_FALSE(editor.getAdvancedButton().isVisible());
    EXPECT_TRUE(editor.isResizable());

    auto* constrainer = editor.getConstrainer();
    ASSERT_NE(constrainer, nullptr);
    // The limits are 0.6 and 2.5 times the design, rounded to whole pixels: 688 * 2.5 = 1720 and
    // 472 * 2.5 = 1180.
    EXPECT_EQ(constrainer->getMinimumWidth(), 413);  // 412.8
    EXPECT_EQ(constrainer->getMinimumHeight(), 283); // 283.2
    EXPECT_EQ(constrainer->getMaximumWidth(), 1720);
    EXPECT_EQ(constrainer->getMaximumHeight(), 1180);
    EXPECT_DOUBLE_EQ(constrainer->getFixedAspectRatio(), 688.0 / 472.0);

    // A host asking for a wider window gets one of the same shape.
    juce::Rectangle<int> bounds{0, 0, 1376, 700};
    // The last flag says that the right edge is being dragged, so the width is kept and the height
    // follows: 1376 * 472 / 688 = 944 instead of 700. The bounds are changed in place.
    constrainer->checkBounds(bounds, editor.getBounds(), {0, 0, 4000, 4000}, false, false, false, true);
    EXPECT_NEAR(static_cast<double>(bounds.getWidth()) / bounds.getHeight(), 688.0 / 472.0, 0.01);

    constrainer->checkBounds(bounds = {0, 0, 100, 60}, editor.getBounds(), {0, 0, 4000, 4000}, false, false,
                             false, true);
    EXPECT_GE(bounds.getWidth(), 413);
}

TEST(EditorBase, HalvedDesignKeepsHeaderInProportion)
{
    IsolatedProcessor p;
    ShellEditor editor(p.processor);
    const auto layout = designOf(688, 472);
    editor.initialiseLayout(layout);
    editor.setSize(1032, 708);

    // 1032 / 688 and 708 / 472 both give 1.5, so the header is 36 * 1.5 = 54 high.
    const float s = 1.5f;
    EXPECT_FLOAT_EQ(editor.getScale(), s);
    EXPECT_EQ(editor.laidOut, contentArea(1032, 708, s));
    EXPECT_EQ(editor.getRandomBar().getBounds(), layoutHeader(1032, 708, s).randomBar);
    EXPECT_EQ(static_cast<int>(editor.getProperties()[vx::keys::vxDarkTop]), 54);
}

// With a height of 0 there is no ratio to compute. JUCE takes a fixed aspect ratio of 0 to mean
// that width and height may change freely.
TEST(EditorBase, NonPositiveDesignLeavesTheRatioFree)
{
    IsolatedProcessor p;
    ShellEditor editor(p.processor);
    const auto layout = designOf(688, 0);
    editor.initialiseLayout(layout);
    EXPECT_DOUBLE_EQ(editor.getConstrainer()->getFixedAspectRatio(), 0.0);
}

TEST(EditorBase, DeclinesFileDragsWithoutAHandler)
{
    DroppedFiles files;
    IsolatedProcessor p;
    ShellEditor editor(p.processor);
    editor.setSize(800, 500);

    // The file itself would be accepted, so only the missing onAudioFileDropped can be the reason
    // for the refusal.
    EXPECT_FALSE(editor.isInterestedInFileDrag({files.wav.getFullPathName()}));
}

TEST(EditorBase, DropHandsOverTheFirstAudioFileWithItsPosition)
{
    DroppedFiles files;
    IsolatedProcessor p;
    ShellEditor editor(p.processor);
    editor.setSize(800, 500);

    juce::File received;
    juce::Point<int> where;
    int calls = 0;
    editor.onAudioFileDropped = [&](const juce::File& file, juce::Point<int> at)
    {
        received = file;
        where = at;
        ++calls;
    };

    const juce::StringArray drag{files.folder.getFullPathName(), files.mp3.getFullPathName(),
                                 files.wav.getFullPathName()};
    // One usable file is enough for the whole drag to be welcome, even with a folder in front of
    // it.
    EXPECT_TRUE(editor.isInterestedInFileDrag(drag));
    EXPECT_FALSE(
        editor.isInterestedInFileDrag({files.folder.getFullPathName(), files.text.getFullPathName()}));

    editor.fileDragMove(drag, 100, 200);
    // As long as dropTargetArea is not set, the whole content area is the target.
    EXPECT_EQ(editor.getDropHighlight(), editor.getContentArea());

    // Once set, it is asked on each move for the rectangle to highlight at the pointer; (100, 200)
    // gives 90, 190 and a size of 20.
    editor.dropTargetArea = [](juce::Point<int> at)
    { return juce::Rectangle<int>(at.x - 10, at.y - 10, 20, 20); };
    editor.fileDragMove(drag, 100, 200);
    EXPECT_EQ(editor.getDropHighlight(), juce::Rectangle<int>(90, 190, 20, 20));

    editor.filesDropped(drag, 100, 200);
    EXPECT_TRUE(editor.getDropHighlight().isEmpty());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received, files.mp3);
    EXPECT_EQ(where, juce::Point<int>(100, 200));

    // The drop has cleared the highlight, so it is set again here to show that leaving the editor
    // clears it too.
    editor.fileDragMove(drag, 50, 60);
    editor.fileDragExit(drag);
    EXPECT_TRUE(editor.getDropHighlight().isEmpty());
}

TEST(EditorBase, PaintsBackdropHeaderAndDropOutline)
{
    IsolatedProcessor p;
    ShellEditor editor(p.processor);
    editor.setSize(800, 500);

    const auto plain = editor.createComponentSnapshot(editor.getLocalBounds(), false, 1.0f);
    const auto middle = plain.getPixelAt(400, 250);
    // The backdrop must cover the window completely, with nothing behind it showing through.
    EXPECT_EQ(middle.getAlpha(), 255);

    editor.onAudioFileDropped = [](const juce::File&, juce::Point<int>) {};
    // An empty list is enough, because the highlight depends on the position and not on the files.
    editor.fileDragMove({}, 400, 250);
    const auto outlined = editor.createComponentSnapshot(editor.getLocalBounds(), false, 1.0f);
    const auto edge = outlined.getPixelAt(1, 250);
    // The processor's accent is green (0xFF47C797).
    EXPECT_GT(edge.getGreen(), plain.getPixelAt(1, 250).getGreen() + 60);
    // Guards against a white or grey outline, which would raise green and red alike.
    EXPECT_GT(edge.getGreen(), edge.getRed() + 40);
    EXPECT_EQ(outlined.getPixelAt(400, 250), middle); // only the outline is added
}

} // namespace
