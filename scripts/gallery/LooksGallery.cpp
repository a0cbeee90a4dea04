// Renders every widget look in its states into one PNG for people to review.
// Usage: zontrel_looks_gallery <output.png>
#include <JuceHeader.h>

#include "LetterButtonsLook.h"
#include "QV_PathDatas.h"

#include <iostream>

namespace
{

// The first built-in theme's colours.
const juce::Colour background { 0xff292929 }, text { 0xfff1f1f1 }, dimmed { 0xff5f5b57 }, accent { 0xffe3a74d };

// Gallery owns one Graphics context that draws into the target image, and every section draws
// through it. Each draw saves and restores that context's state, so no section's origin or clip
// carries over into the next.
class Gallery
{
public:
    // The whole image is filled with the background colour once, before any section draws. The
    // Graphics refers to the image, so main lets the Gallery go out of scope before it encodes the
    // PNG.
    explicit Gallery (juce::Image& target) : g (target) { g.fillAll (background); }

    // A caption is set in a fixed 600 x 20 box, left-aligned at (x, y), and drawText shortens any
    // text that does not fit that box.
    void caption (const juce::String& s, int x, int y)
    {
        g.setColour (dimmed);
        g.setFont (QV::getFontDaysOne (16.0f));
        g.drawText (s, x, y, 600, 20, juce::Justification::centredLeft);
    }

    void heading (const juce::String& s, int y)
    {
        g.setColour (accent);
        g.setFont (QV::getFontDaysOne (22.0f));
        g.drawText (s, 20, y, 900, 26, juce::Justification::centredLeft);
    }

    // Paints a component that is in no window. The origin shift puts the component's local (0, 0)
    // at (x, y), and the clip keeps its painting inside its own bounds. The scoped state then
    // undoes both.
    void draw (juce::Component& c, int x, int y)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (x, y);
        g.reduceClipRegion (c.getLocalBounds());
        c.paintEntireComponent (g, false);
    }

    // The look is set only for one paint and cleared afterwards. Callers pass looks that are
    // locals of a loop body, so a component must not keep the pointer past this call.
    void draw (juce::Component& c, juce::LookAndFeel& look, int x, int y)
    {
        c.setLookAndFeel (&look);
        draw (c, x, y);
        c.setLookAndFeel (nullptr);
    }

    juce::Graphics g;
};

void typefaceSection (Gallery& gal, int y)
{
    gal.heading ("Typeface: Days One", y);
    auto& g = gal.g;
    g.setColour (text);
    g.setFont (QV::getFontDaysOne (30.0f));
    // The two sample lines sit 32 and 70 px below the heading, at 30 and 18 px font sizes.
    g.drawText ("Zontrel  0123456789  In: Out: Mix: OSR:", 20, y + 32, 900, 36, juce::Justification::centredLeft);
    g.setFont (QV::getFontDaysOne (18.0f));
    g.drawText ("-init-  Linear  Update  Bug Report  Anim Dist Funcs  0dBFS Hard Clip  v2.1.0  20 Hz - 20 kHz  -12.5 dB  100%",
                20, y + 70, 1100, 24, juce::Justification::centredLeft);
}

void pathButtonSection (Gallery& gal, int y)
{
    gal.heading ("SimplePathButtonLook: iconOnly, withBackground, outlinedIcon (off / on)", y);

    // These three arrays are read with the same index i: icons[i] is the path data, and sizes[i]
    // is its full byte count from sizeof, passed to loadPathFromData.
    const unsigned char* icons[] = { QV::PathDatas::lockLink, QV::PathDatas::rightArrow, QV::PathDatas::dropdownArrows };
    const size_t sizes[] = { sizeof (QV::PathDatas::lockLink), sizeof (QV::PathDatas::rightArrow),
                             sizeof (QV::PathDatas::dropdownArrows) };
    const int modes[] = { QV::SimplePathButtonLook::iconOnly, QV::SimplePathButtonLook::withBackground,
                          QV::SimplePathButtonLook::outlinedIcon };

    int x = 20;

    // Each mode draws three icons, off and then on, and x only grows. Per mode the buttons take 2
    // x 90 + 4 x 50 = 380 px, plus 20 px between modes. The third mode therefore starts at x 820
    // and ends at 1190, inside the 1200 px image.
    for (int mode : modes)
    {
        for (int i = 0; i < 3; ++i)
        {
            for (bool on : { false, true })
            {
                // A new look per button, so no setting of one mode or icon carries into the next.
                QV::SimplePathButtonLook look;
                look.iconPath.loadPathFromData (icons[i], sizes[i]);
                look.mode = mode;
                look.iconColourOff = dimmed;
                look.iconColourOn = text;
                look.outlineColour = accent;

                juce::ToggleButton button;
                // The lock link gets an 80 x 40 button; the other two icons get 40 x 40.
                button.setSize (i == 0 ? 80 : 40, 40);
                button.setToggleState (on, juce::dontSendNotification);
                gal.draw (button, look, x, y + 34);
                x += button.getWidth() + 10;
            }
        }

        x += 20;
    }

    gal.caption ("lock link, right arrow, dropdown arrows; each off then on", 20, y + 80);
}

void letterSection (Gallery& gal, int y)
{
    gal.heading ("LetterButtonsLook (off / on)", y);

    ZontrelAudioProcessor processor;   // the look reads the first theme from its table
    LetterButtonsLook look (processor);
    int x = 20;

    for (auto id : { "A", "S", "B", "A-" })
    {
        for (bool on : { false, true })
        {
            juce::ToggleButton button;
            button.setComponentID (id);
            button.setSize (30, 26);
            button.setToggleState (on, juce::dontSendNotification);
            gal.draw (button, look, x, y + 34);
            // Buttons are 30 px wide at 40 px steps, leaving 10 px gaps, with a further 20 px
            // between ids.
            x += 40;
        }

        x += 20;
    }
}

void dropdownSection (Gallery& gal, int y)
{
    gal.heading ("SimpleDropdownLook: outlined and filled boxes, popup", y);

    int x = 20;

    // Four boxes, 180 px wide at 200 px steps: each style with and without the arrow. The
    // arrowless box selects item 2, so its long name is the one that has to be cut.
    for (auto style : { QV::SimpleDropdownLook::outlined, QV::SimpleDropdownLook::filled })
    {
        for (bool arrow : { true, false })
        {
            QV::SimpleDropdownLook look (style, juce::Justification::left, arrow);
            // A filled box takes the background colour as its foreground, the reverse of an
            // outlined box, whose foreground is the text colour.
            look.foregroundColour = style == QV::SimpleDropdownLook::filled ? background : text;
            look.backgroundColour = text;
            look.labelFont = QV::getFontDaysOne (28.0f / 1.3f);

            juce::ComboBox box;
            box.addItem ("Quorvane", 1);
            box.addItem ("A preset with a long name", 2);
            box.setSelectedId (arrow ? 1 : 2, juce::dontSendNotification);
            box.setSize (180, 28);
            gal.draw (box, look, x, y + 34);
            x += 200;
        }
    }

    // One popup: its background and four items, drawn by the look of a 140 x 28 box.
    QV::SimpleDropdownLook look (QV::SimpleDropdownLook::outlined, juce::Justification::left, true);
    look.foregroundColour = text;
    look.backgroundColour = background.brighter (0.15f);
    look.menuFont = QV::getFontDaysOne (20.0f);
    {
        // Nothing drawn here reaches the gallery image. The box paints into a throwaway 140 x 28
        // scratch image, and only `look` outlives this block to draw the popup below.
        juce::ComboBox box;
        box.setLookAndFeel (&look);
        box.setSize (140, 28);
        juce::Image scratch (juce::Image::ARGB, 140, 28, true);
        juce::Graphics sg (scratch);
        box.paintEntireComponent (sg, false);
        box.setLookAndFeel (nullptr);
    }

    {
        // The popup's background fills its whole window, so clip to where the window would be.
        auto& g = gal.g;
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (20, y + 76);
        // The window is four rows of 31 px, 124 px in all, and the items start at 0, 31, 62 and
        // 93.
        g.reduceClipRegion (0, 0, 140, 4 * 31);
        look.drawPopupMenuBackground (g, 140, 4 * 31);
        const juce::String items[] = { "Soft Clip", "Hard Clip (highlighted)", "Sub-menu", "A very long curve name" };

        for (int i = 0; i < 4; ++i)
            look.drawPopupMenuItem (g, { 0, i * 31, 140, 31 }, false, true, i == 1, false, i == 2, items[i], {}, nullptr, nullptr);
    }

    // The caption starts at x 180, to the right of the 140 px popup.
    gal.caption ("popup: normal, highlighted, sub-menu, cut to fit", 180, y + 76);
}

void textButtonSection (Gallery& gal, int y)
{
    gal.heading ("SimpleButtonLook: solid and outlined (off / on), text cut to fit", y);

    int x = 20;

    // The casts give the braced list a single element type, int, which is what look.style
    // receives.
    for (int style : { (int) QV::SimpleButtonLook::solid, (int) QV::SimpleButtonLook::outlined })
    {
        for (bool on : { false, true })
        {
            // 2 styles x 2 states x 2 labels makes eight 100 px buttons at 110 px steps, the last
            // starting at x 790.
            for (auto id : { "Save", "Save this preset as" })
            {
                QV::SimpleButtonLook look;
                look.style = style;
                look.font = QV::getFontDaysOne (20.0f);
                look.backgroundColour = background;
                look.foregroundColour = text;
                look.onColour = accent;

                juce::ToggleButton button;
                button.setComponentID (id);
                button.setSize (100, 30);
                button.setToggleState (on, juce::dontSendNotification);
                gal.draw (button, look, x, y + 34);
                x += 110;
            }
        }
    }
}

void sliderSection (Gallery& gal, int y)
{
    gal.heading ("BasicLinearSlider at 0, 0.5 and 1 (vertical; horizontal with lineThumb off and on)", y);

    int x = 20;

    // The three vertical sliders leave x at 170. The horizontal columns then start at 170 and 410.
    for (double v : { 0.0, 0.5, 1.0 })
    {
        QV::BasicLinearSlider slider (QV::BasicLinearSlider::vertical, 3.3f);
        slider.look.trackColour = dimmed;
        slider.look.valueColour = accent;
        slider.look.lineThumb = true;
        slider.look.thumbScale = 1.085f;
        slider.setSize (28, 140);
        slider.slider.setRange (0.0, 1.0);
        slider.slider.setValue (v, juce::dontSendNotification);
        gal.draw (slider, x, y + 34);
        x += 50;
    }

    // In each column, three 35 px sliders sit 48 px apart, at 34, 82 and 130 below the heading.
    for (bool line : { false, true })
    {
        int yy = y + 34;

        for (double v : { 0.0, 0.5, 1.0 })
        {
            QV::BasicLinearSlider slider (QV::BasicLinearSlider::horizontal, 3.3f);
            slider.look.trackColour = dimmed;
            slider.look.valueColour = accent;
            slider.look.lineThumb = line;
            slider.setSize (210, 35);
            slider.slider.setRange (0.0, 1.0);
            slider.slider.setValue (v, juce::dontSendNotification);
            gal.draw (slider, x, yy);
            yy += 48;
        }

        x += 240;
    }
}

void logoSection (Gallery& gal, int y)
{
    gal.heading ("QVLogo, 400 x 210", y);

    QV::QVLogo logo (QV::WebLinks::versionCheck ("Zontrel", "2.1.0"));
    logo.textColour = text;
    logo.accentColour = accent;
    logo.setSize (400, 210);
    gal.draw (logo, 20, y + 34);

    // The second logo is drawn in darker colours over a light rectangle. That rectangle is filled
    // first, at the same place and size, so the logo paints on top of it.
    QV::QVLogo light (QV::WebLinks::versionCheck ("Zontrel", "2.1.0"));
    light.textColour = juce::Colour (0xff363732);
    light.accentColour = juce::Colour (0xffed9b40);
    light.setSize (400, 210);
    gal.g.setColour (juce::Colour (0xffffeedb));
    gal.g.fillRect (440, y + 34, 400, 210);
    gal.draw (light, 440, y + 34);
}

void editorIconSection (Gallery& gal, int y)
{
    gal.heading ("Editor icons (iconOnly): 20, 28, 40 px high, off / on; band counts 25 and 44 px high", y);

    struct Icon
    {
        const unsigned char* data;
        size_t size;
        float aspect; // width / height of the button drawn
    };

    const Icon icons[] = {
        { QV::PathDatas::processAttack, sizeof (QV::PathDatas::processAttack), 1.0f },
        { QV::PathDatas::processRelease, sizeof (QV::PathDatas::processRelease), 1.0f },
        { QV::PathDatas::randomize, sizeof (QV::PathDatas::randomize), 1.0f },
        { QV::PathDatas::settingsButton, sizeof (QV::PathDatas::settingsButton), 1.0f },
        { QV::PathDatas::bandLayout1, sizeof (QV::PathDatas::bandLayout1), 3.44f },
        { QV::PathDatas::bandLayout2, sizeof (QV::PathDatas::bandLayout2), 3.44f },
        { QV::PathDatas::bandLayout3, sizeof (QV::PathDatas::bandLayout3), 3.44f },
        { QV::PathDatas::bandLayout4, sizeof (QV::PathDatas::bandLayout4), 3.44f },
    };

    // The button width is the height times the aspect, rounded: a band icon is 86 px wide at 25 px
    // high and 151 px wide at 44 (151.36 rounded). The lambda returns that width so callers can
    // advance x.
    auto drawIcon = [&] (const Icon& icon, int height, bool on, int x, int yy)
    {
        QV::SimplePathButtonLook look;
        look.iconPath.loadPathFromData (icon.data, icon.size);
        look.iconColourOff = dimmed;
        look.iconColourOn = text;

        juce::ToggleButton button;
        button.setSize (juce::roundToInt ((float) height * icon.aspect), height);
        button.setToggleState (on, juce::dontSendNotification);
        gal.draw (button, look, x, yy);
        return button.getWidth();
    };

    int x = 20;

    // Each square icon takes 20 + 28 + 40 px twice plus six 6 px gaps, 212 px in all, then 14
    // more. The four icons end near x 924.
    for (int i = 0; i < 4; ++i)
    {
        for (int height : { 20, 28, 40 })
            for (bool on : { false, true })
                x += drawIcon (icons[i], height, on, x, y + 34) + 6;

        x += 14;
    }

    x = 20;

    // Band icons are drawn only in the on state. The row ends at x 1068: each icon takes 86 + 151
    // + 20 + 10 = 267 px, and the last adds no trailing gaps.
    for (int i = 4; i < 8; ++i)
    {
        for (int height : { 25, 44 })
            x += drawIcon (icons[i], height, true, x, y + 84) + 10;

        x += 10;
    }

    // Large, to judge the curves; the icons are dimmed over a lighter square, so any hole shows.
    x = 20;

    // At 90 px high, a square takes 90 px and a band icon 310 px, each followed by 12 px. The wrap
    // is tested after drawing, so bandLayout2 still starts at 750, ends at 1060, and only then
    // sends bandLayout3 to the next row, 100 px lower.
    for (const auto& icon : icons)
    {
        gal.g.setColour (background.brighter (0.4f));
        const int h = 90, w = juce::roundToInt ((float) h * icon.aspect);
        gal.g.fillRect (x, y + 140, w, h);
        drawIcon (icon, h, true, x, y + 140);
        x += w + 12;

        if (x > 1000)
        {
            x = 20;
            y += 100;
        }
    }
}

} // namespace

int main (int argc, char** argv)
{
    // The exit code is 2 for a wrong argument count, 1 when the PNG cannot be written, and 0 on
    // success.
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <output.png>\n";
        return 2;
    }

    // JUCE's GUI support must be set up before any font, image or component is made, and it stays
    // up until main returns.
    juce::ScopedJuceInitialiser_GUI juce;

    // The image starts fully transparent, until Gallery fills it. The last row of large icons
    // wraps to y 1270 and ends at 1360, inside its 1400 px height.
    juce::Image image (juce::Image::ARGB, 1200, 1400, true);
    {
        Gallery gallery (image);
        typefaceSection (gallery, 10);
        pathButtonSection (gallery, 120);
        letterSection (gallery, 230);
        dropdownSection (gallery, 300);
        textButtonSection (gallery, 520);
        sliderSection (gallery, 590);
        logoSection (gallery, 780);
        editorIconSection (gallery, 1030);
    }

    const juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    // JUCE's FileOutputStream appends to an existing file, so the old file is deleted first.
    // Otherwise the new PNG would be written after the old bytes.
    out.deleteFile();
    juce::FileOutputStream stream (out);
    juce::PNGImageFormat png;

    // A stream that failed to open is caught before encoding starts, and a failed encode is
    // reported the same way.
    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
    {
        std::cerr << "could not write " << out.getFullPathName() << "\n";
        return 1;
    }

    std::cout << "wrote " << out.getFullPathName() << "\n";
    return 0;
}
