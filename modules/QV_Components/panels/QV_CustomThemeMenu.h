#pragma once

#include <array>
#include <functional>
#include <optional>

namespace QV
{

/** The overlay in which the user edits the four colours of the user-defined ("Custom") theme.

    Inside its centred panel it stacks four rows, "Bg", "Text", "Dimmed" and "Accent", one per colour of a
    theme. A valid colour typed into any row stores all four colours in the preferences and then calls
    customThemeChangedCallback, which re-reads them into the theme table; the menu never touches the table
    itself. The menu and its rows draw with displayColours (the current theme, pushed by the owner before
    each paint); only each row's swatch shows the colour being edited.

    The rows start empty: whoever reads the stored colours (the editor) fills customColours and calls
    setLabelValue on each row. Message thread only.
*/
class CustomThemeMenu : public OverlayPanel
{
public:
    /** Four colours in the order of a theme. */
    struct ColourSet
    {
        juce::Colour background { 0xff000000 };
        juce::Colour text { 0xffffffff };
        juce::Colour dimmed { 0xff474747 };
        juce::Colour accent { 0xff999999 };
    };

    /** One row: the colour's name, its value as "#RRGGBB" in an editable label, and a round swatch.

        Six hexadecimal digits typed with or without "#" (anywhere) and in either case set the edited
        colour, show as "#" and six upper-case digits, and call onColourChanged; anything else brings the
        last valid text back and changes nothing.
    */
    class ColourEditor : public juce::Component
    {
    public:
        /** Gives the label's text editor a caret in the current theme's text colour. */
        class TextEditorLookAndFeel : public juce::LookAndFeel_V4
        {
        public:
            TextEditorLookAndFeel() = default;
            ~TextEditorLookAndFeel() override = default;

            juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

            juce::Colour caretColour { 0xff000000 };

        private:
            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextEditorLookAndFeel)
        };

        ColourEditor (const juce::String& name, const juce::String& defaultText, ColourSet& displayColours,
                      juce::Font& font, juce::Colour& editedColour, std::function<void()> onColourChanged);
        ~ColourEditor() override;

        /** Shows a colour text of the form AARRGGBB (as juce::Colour::toString writes it) as "#RRGGBB":
            the first two characters are dropped whatever they are. Changes no colour and calls nothing. */
        void setLabelValue (const juce::String& text);

        /** The six upper-case hexadecimal digits of an entry once every "#" is removed, or nothing when the
            entry is not exactly six ASCII hexadecimal digits. */
        static std::optional<juce::String> parseEntry (const juce::String& entry);

        void paint (juce::Graphics&) override;
        void resized() override;

        const juce::String& getLastValidText() const noexcept { return lastValidText; }

        juce::String colourName;
        juce::Label valueLabel;

        float fontHeightDivisor = 1.2f;     // label font height = label height / it
        float swatchOutlineThickness = 0.0f;
        juce::Rectangle<float> layoutArea;  // what the last layout left between the name and the swatch gap
        juce::Rectangle<float> nameArea;
        juce::Rectangle<float> swatchArea;  // the swatch ellipse is inscribed in it
        juce::Rectangle<int> labelBounds;

        TextEditorLookAndFeel textEditorLook;

    private:
        void checkEntry();

        ColourSet& displayColours;
        juce::Font& font;
        juce::String lastValidText;
        juce::Colour& editedColour;
        std::function<void()> onColourChanged;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourEditor)
    };

    CustomThemeMenu (float cornerDivisor, float outlineDivisor, float rowsMarginXDivisor, float rowsMarginYDivisor,
                     PreferencesManager& preferencesManager, std::function<void()> customThemeChangedCallback,
                     bool showDimmedRow);
    ~CustomThemeMenu() override;

    /** Stores all four colours of customColours under their keys (background, text, dimmed, accent, each
        followed by a save) and then calls customThemeChangedCallback once. */
    void saveCustomColours();

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The texts the rows show before any colour is read. */
    static const juce::String default_bg_string;
    static const juce::String default_text_string;
    static const juce::String default_dimmed_string;
    static const juce::String default_accent_string;

    /** The preference keys of the four colours, in the order of the rows. */
    static const std::array<const char*, 4> preferenceKeys;

private:
    // Declared first: the rows hold references into the members below and are destroyed before them.
    PreferencesManager& preferencesManager;
    std::function<void()> customThemeChangedCallback;
    float cornerDivisor;  // panel corner size = menu height / it
    float outlineDivisor; // panel outline thickness = menu height / it

public:
    float rowsMarginXDivisor; // rows area inset from the panel's left and right = panel width / it
    float rowsMarginYDivisor; // rows area inset from the panel's top and bottom = panel height / it
    float rowPaddingDivisor = 1.0f; // each row gives up its slot height / it, half above and half below

private:
    bool showDimmedRow;

public:
    ColourSet displayColours;
    ColourSet customColours;
    juce::Font font;

    std::array<ColourEditor, 4> colourEditors;

    juce::Rectangle<int> rowsArea;
    std::array<juce::Rectangle<int>, 4> rowBounds;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomThemeMenu)
};

} // namespace QV
