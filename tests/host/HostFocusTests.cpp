// Typing into the editor's text fields as a user does: X clicks and key presses made by the X server
// (XTest) into a hosted editor, whichever window of the host holds the X keyboard focus.
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <cmath>

using ZontrelHost::eventually;
using ZontrelHost::Format;
using ZontrelHost::formatLabel;
using ZontrelHost::pump;

namespace
{
/** The test's own connection to the X server: the user's pointer, keyboard and eyes. */
class XUser
{
public:
    XUser() : display (XOpenDisplay (nullptr)) {}
    ~XUser()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool canFakeInput() const
    {
        int event = 0, error = 0, major = 0, minor = 0;
        return display != nullptr && XTestQueryExtension (display, &event, &error, &major, &minor);
    }

    /** A left click. A host that keeps the keyboard (suil in jalv, Ardour) may take the X focus back to
        its own window during the click: with hostTakesTheKeyboard it does so while the button is down. */
    void click (juce::Point<int> onScreen, bool hostTakesTheKeyboard = false)
    {
        XTestFakeMotionEvent (display, -1, onScreen.x, onScreen.y, CurrentTime);
        send (40);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        send (40);

        if (hostTakesTheKeyboard)
            focusTopLevelAt (onScreen);

        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        send (150);
    }

    /** Printable ASCII without shift, and '\n' for Return. */
    void type (const juce::String& text)
    {
        for (auto c : text)
        {
            const auto code = keycodeOf (c);
            XTestFakeKeyEvent (display, code, True, CurrentTime);
            send (15);
            XTestFakeKeyEvent (display, code, False, CurrentTime);
            send (15);
        }

        pump (150);
    }

    /** What a host does when it takes the keyboard back: X focus to its own top-level window. */
    void focusTopLevelAt (juce::Point<int> onScreen)
    {
        const auto root = DefaultRootWindow (display);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates (display, root, root, onScreen.x, onScreen.y, &x, &y, &child);

        if (child != 0)
            XSetInputFocus (display, child, RevertToParent, CurrentTime);

        send (50);
    }

    /** The bounds of the topmost mapped top-level window (an open menu). */
    juce::Rectangle<int> topmostWindow()
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        juce::Rectangle<int> result;

        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
        {
            for (auto i = (int) count; --i >= 0 && result.isEmpty();)
            {
                XWindowAttributes attributes;

                if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                    result = { attributes.x, attributes.y, attributes.width, attributes.height };
            }

            XFree (children);
        }

        return result;
    }

    juce::Colour colourAt (juce::Point<int> onScreen)
    {
        juce::Colour colour;

        if (auto* image = XGetImage (display, DefaultRootWindow (display), onScreen.x, onScreen.y, 1, 1, AllPlanes, ZPixmap))
        {
            colour = juce::Colour ((juce::uint32) (0xff000000 | XGetPixel (image, 0, 0)));
            XDestroyImage (image);
        }

        return colour;
    }

    /** A digest of what the screen shows in an area, to see that it changed. */
    juce::uint64 pixelsIn (juce::Rectangle<int> onScreen)
    {
        juce::uint64 digest = 0;

        if (auto* image = XGetImage (display, DefaultRootWindow (display), onScreen.getX(), onScreen.getY(),
                                     (unsigned int) onScreen.getWidth(), (unsigned int) onScreen.getHeight(), AllPlanes, ZPixmap))
        {
            for (int y = 0; y < onScreen.getHeight(); ++y)
                for (int x = 0; x < onScreen.getWidth(); ++x)
                    digest = digest * 1099511628211ull + (juce::uint64) XGetPixel (image, x, y);

            XDestroyImage (image);
        }

        return digest;
    }

private:
    unsigned int keycodeOf (juce::juce_wchar c) const
    {
        return XKeysymToKeycode (display, c == '\n' ? (KeySym) XK_Return : (KeySym) c);
    }

    void send (int millisecondsToPump)
    {
        XFlush (display);
        pump (millisecondsToPump);
    }

    Display* display;
};

// Where the editor draws what the tests click, at its default size of 800 x 400 (the editor's own tests
// check these rectangles).

/** A cutoff label stands centred over its handle: the spectrum display at (10, 64) holds the drawer at
    (26, 0, 728, 120), whose handle of value v lies at x = trunc(728 v); the label is 18 high. */
juce::Point<int> cutoffLabelAt (float value) { return { 10 + 26 + (int) (728.0f * value), 64 + 9 }; }
const juce::Point<int> settingsButton { 763, 31 };  // top bar (13, 2) + button (737, 15, 27, 29)
const juce::Point<int> themeBox { 437, 115 };       // (351, 101, 173, 29)
const juce::Point<int> customThemeEditButton { 507, 115 }; // (499, 107, 17, 17)

// The custom theme menu's rows (0 to 3) lie at (280, 116 + 48 * row, 240, 24); in each, the colour's text
// at (97, 0, 107, 24) and its swatch square at (216, 0, 24, 24).
juce::Rectangle<int> colourText (int row) { return { 280 + 97, 116 + 48 * row, 107, 24 }; }
juce::Point<int> colourSwatch (int row) { return { 280 + 216 + 12, 116 + 48 * row + 12 }; }

struct HostedTyping : public ::testing::TestWithParam<Format>
{
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "typing into a hosted editor needs an X display (run under xvfb-run)";

        ASSERT_TRUE (user.canFakeInput()) << "the X server has no XTest extension";

        configHome = ZontrelHost::makeTemporaryConfigHome();

        juce::String error;
        instance = ZontrelHost::load (GetParam(), 48000.0, 512, error);
        ASSERT_NE (instance, nullptr) << error;

        editor.reset (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setVisible (true);
        editor->addToDesktop (0);
        pump (300);
        ASSERT_EQ (editor->getWidth(), 800);
    }

    void TearDown() override
    {
        // As a host's event loop would between the user's actions, the queue runs dry before the window goes.
        pump (250);
        editor = nullptr;
        pump (50);

        if (instance != nullptr)
            instance->releaseResources();

        configHome.deleteRecursively();
    }

    juce::Point<int> onScreen (juce::Point<int> inEditor) const { return editor->getScreenPosition() + inEditor; }

    float hostValue (const juce::String& name)
    {
        ZontrelHost::runBlock (*instance);
        auto* parameter = ZontrelHost::findParameter (*instance, name);
        EXPECT_NE (parameter, nullptr) << name;
        return parameter != nullptr ? parameter->getValue() : -1.0f;
    }

    juce::String storedPreference (const juce::String& key) const { return ZontrelHost::storedPreference (configHome, key); }

    /** Opens the settings overlay, chooses the "Custom" theme (the last of the box's menu) and opens its
        colour menu, all with the pointer. */
    void openCustomThemeMenu()
    {
        user.click (onScreen (settingsButton));
        const auto window = user.topmostWindow();
        user.click (onScreen (themeBox));

        juce::Rectangle<int> menu;
        ASSERT_TRUE (eventually ([&] { return (menu = user.topmostWindow()) != window; })) << "the theme menu did not open";
        // JUCE's menu takes a button released in its first 250 ms for the end of the click that opened it,
        // and ignores it. When the menu opens late (a slow build, a busy machine), a click made as soon as it
        // shows would end inside that time; a user's eye takes longer to find the item.
        pump (300);
        // Eleven items of equal height: the last one's middle lies a twenty-second of the height above the bottom.
        user.click ({ menu.getCentreX(), menu.getBottom() - menu.getHeight() / 22 });
        ASSERT_TRUE (eventually ([this] { return storedPreference ("theme") == "11"; })) << "\"Custom\" was not chosen";
        user.click (onScreen (customThemeEditButton));
    }

    XUser user;
    juce::File configHome;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

/** The host's value of a typed frequency: the label writes the half hertz above it (it rounds what it
    shows to whole hertz), on the logarithmic 20 Hz to 20 kHz axis. */
float typedCutoff (float hz)
{
    return std::log ((hz + 0.5f) / 20.0f) / std::log (1000.0f);
}
} // namespace

TEST_P (HostedTyping, AClickedCutoffLabelTakesTheTypedFrequency)
{
    struct Case
    {
        bool hostTakesTheKeyboard;
        const char* typed;
        float hz;
    };

    for (const auto& c : { Case { false, "1.5k\n", 1500.0f }, Case { true, "2k\n", 2000.0f } })
    {
        SCOPED_TRACE (c.typed);
        const auto label = onScreen (cutoffLabelAt (hostValue ("Crossover Mid")));
        const auto topEdge = label.translated (0, -9);
        const auto closedEdge = user.colourAt (topEdge);

        user.click (label, c.hostTakesTheKeyboard);
        EXPECT_TRUE (eventually ([&] { return user.colourAt (topEdge) != closedEdge; })) << "the open field draws no focus outline";
        user.type (c.typed);

        eventually ([&] { return std::abs (hostValue ("Crossover Mid") - typedCutoff (c.hz)) < 1.0e-5f; });
        EXPECT_NEAR (hostValue ("Crossover Mid"), typedCutoff (c.hz), 1.0e-5f);
    }
}

TEST_P (HostedTyping, AClickedColourRowTakesTheTypedColour)
{
    struct Case
    {
        bool hostTakesTheKeyboard;
        int row;
        const char* key;
        const char* typed;
        juce::uint32 argb;
    };

    ASSERT_NO_FATAL_FAILURE (openCustomThemeMenu());

    for (const auto& c : { Case { false, 3, "custom_theme_accent", "3366cc\n", 0xff3366cc },
                           Case { true, 2, "custom_theme_dimmed", "5a4b3c\n", 0xff5a4b3c } })
    {
        SCOPED_TRACE (c.key);
        const auto text = colourText (c.row).translated (editor->getScreenX(), editor->getScreenY());
        const auto closedText = user.pixelsIn (text);
        user.click (text.getCentre(), c.hostTakesTheKeyboard);
        ASSERT_TRUE (eventually ([&] { return user.pixelsIn (text) != closedText; })) << "the row's field did not open";
        user.type (c.typed);

        eventually ([&] { return user.colourAt (onScreen (colourSwatch (c.row))) == juce::Colour (c.argb); });
        EXPECT_EQ (storedPreference (c.key), juce::Colour (c.argb).toString());
        EXPECT_EQ (user.colourAt (onScreen (colourSwatch (c.row))), juce::Colour (c.argb));
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedTyping, ::testing::Values (Format::vst3, Format::lv2), formatLabel);
