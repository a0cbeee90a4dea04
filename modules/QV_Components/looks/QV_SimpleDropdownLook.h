#pragma once

namespace QV
{

/** Look of a combo box and of the popup menu it opens: a flat rounded box (outlined or filled) with an
    optional pair of small up/down arrows at its right end, and a plain bordered popup whose items are
    text only, cut with "..." to fit, the highlighted one a little larger. The chosen item and inactive
    items look like every other item. Box and menu texts the fonts lack a character of are drawn in a
    system font that has it (QV::fontFor).

    All sizes are proportions of the box. The owner writes the public fields (fonts in its resized,
    colours from the current theme in its paint); every draw reads them afresh. The popup takes its
    border thickness, text inset and fallback width from the box this look drew last, so give each
    combo box a look of its own.
*/
class SimpleDropdownLook : public juce::LookAndFeel_V4
{
public:
    enum Style
    {
        outlined = 0,
        filled = 1 // any value other than filled draws as outlined
    };

    SimpleDropdownLook (Style style, const juce::Justification& menuJustification, bool drawArrow);
    ~SimpleDropdownLook() override = default;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    void getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator,
                                               int standardMenuItemHeight, int& idealWidth, int& idealHeight,
                                               const juce::PopupMenu::Options&) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;

    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

    void drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox&, juce::Label&) override;

    /** The label's font, or a system font when it lacks a character of the label's text (QV::fontFor). */
    juce::Font getLabelFont (juce::Label&) override;

    /** Shortens text in place until its width, rounded up, in the font it is drawn with (QV::fontFor of
        the text and font) is at most maxWidth: text that fits stays as it is; otherwise the longest prefix
        of at most length - 3 characters that fits with "..." after it wins, and "..." alone when none does
        (also when even "..." is too wide). */
    static void fitTextToWidth (int maxWidth, const juce::Font& font, juce::String& text);

    juce::Path arrowPath;          // the box arrow, loaded when the look is built
    int lastBoxWidth = 0;          // width of the box drawn last: popup item width when the menu has no minimum
    Style style;
    bool drawArrow;
    float arrowWidthDivisor = 5.0f;   // arrow width = arrow area width / it
    float arrowHeightDivisor = 1.85f; // arrow height = box height / it
    float arrowAreaDivisor = 7.0f;    // arrow area width = min (box width, box width / it)
    float outlineDivisor = 8.0f;      // outlineThickness = box height / it
    float cornerDivisor = 5.0f;       // corner size = box height / it
    float outlineThickness = 10.0f;   // box outline and popup border; set by every drawComboBox
    int menuTextInset = 0;            // popup item text offset; set by every positionComboBoxText
    float labelInsetDivisor = 10.0f;  // label inset left and right = box width / it
    float menuTextInsetDivisor = 10.0f; // menuTextInset = box width / it
    juce::PopupMenu::Options::PopupDirection popupDirection = juce::PopupMenu::Options::PopupDirection::downwards;
    juce::Justification menuJustification;
    juce::Colour backgroundColour { 0xfff1f1f1 }; // filled box, popup background
    juce::Colour foregroundColour { 0xff0d0c0d }; // outline, arrows, box text, popup border and items
    juce::Font labelFont;
    juce::Font menuFont;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleDropdownLook)
};

} // namespace QV
