/*
 * Builds the custom theme overlay: four ColourEditor rows inside an OverlayPanel. A row parses the
 * typed text, writes the colour through a reference into the menu's customColours, and calls
 * saveCustomColours, which stores all four colours under preferenceKeys and notifies the owner.
 * Rows hold references to the menu's displayColours and font, so whatever the owner writes there
 * shows on the next paint. The menu's resized runs the base layout first and then splits the rows
 * area into four slots.
 */
namespace QV
{

//==============================================================================
juce::CaretComponent* CustomThemeMenu::ColourEditor::TextEditorLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    // The colour is read only when the caret is made, so a caret already on screen keeps its old
    // colour.
    auto* caret = new juce::CaretComponent (keyFocusOwner);
    caret->setColour (juce::CaretComponent::caretColourId, caretColour);
    return caret;
}

//==============================================================================
CustomThemeMenu::ColourEditor::ColourEditor (const juce::String& name, const juce::String& defaultText,
                                             ColourSet& displayColoursToUse, juce::Font& fontToUse,
                                             juce::Colour& editedColourToUse, std::function<void()> onChange)
    : colourName (name),
      displayColours (displayColoursToUse),
      font (fontToUse),
      lastValidText (defaultText),
      editedColour (editedColourToUse),
      onColourChanged (std::move (onChange))
{
    // With no border, the text fills labelBounds exactly, which the font height set in resized
    // relies on.
    valueLabel.setBorderSize ({ 0, 0, 0, 0 });
    // A single click starts editing, and losing focus keeps the typed text rather than discarding
    // it.
    valueLabel.setEditable (true, false, false);
    // Every committed edit goes through checkEntry, which either accepts it or restores the last
    // valid text.
    valueLabel.onTextChange = [this] { checkEntry(); };
    valueLabel.onEditorShow = [this]
    {
        // The text editor exists only while the label is being edited, so its look is attached
        // each time one is shown.
        if (auto* editor = valueLabel.getCurrentTextEditor())
            editor->setLookAndFeel (&textEditorLook);

        TextFieldFocus::takeAfterClick (valueLabel);
    };

    addAndMakeVisible (valueLabel);
}

CustomThemeMenu::ColourEditor::~ColourEditor()
{
    // An edit still open holds the look; close it before the look goes.
    valueLabel.hideEditor (true);
}

void CustomThemeMenu::ColourEditor::setLabelValue (const juce::String& text)
{
    // For example, "ff1a2b3c" shows as "#1A2B3C". This also becomes the text a later invalid entry
    // falls back to.
    const auto shown = "#" + text.substring (2).toUpperCase();
    valueLabel.setText (shown, juce::dontSendNotification);
    lastValidText = shown;
}

std::optional<juce::String> CustomThemeMenu::ColourEditor::parseEntry (const juce::String& entry)
{
    // Every "#" is removed wherever it appears, so "#1a#2b3c" parses the same as "1a2b3c".
    const auto digits = entry.removeCharacters ("#");

    // Five or seven digits fail here, before any character is checked.
    if (digits.length() != 6)
        return std::nullopt;

    // ASCII only: other scripts' digits and full-width forms are not hexadecimal digits here.
    for (auto c : digits)
        if (! ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return std::nullopt;

    return digits.toUpperCase();
}

void CustomThemeMenu::ColourEditor::checkEntry()
{
    if (const auto digits = parseEntry (valueLabel.getText()))
    {
        // The "ff" prefix makes the colour fully opaque, since fromString reads the text as
        // AARRGGBB.
        editedColour = juce::Colour::fromString ("ff" + *digits);
        lastValidText = "#" + *digits;
        // dontSendNotification stops setText from firing onTextChange, which would run checkEntry
        // again.
        valueLabel.setText (lastValidText, juce::dontSendNotification);

        if (onColourChanged != nullptr)
            onColourChanged();
    }
    else
    {
        // An invalid entry leaves editedColour unchanged and calls nothing.
        valueLabel.setText (lastValidText, juce::dontSendNotification);
    }

    repaint();
}

void CustomThemeMenu::ColourEditor::paint (juce::Graphics& g)
{
    g.setColour (displayColours.text);
    g.setFont (font.withHeight (nameArea.getHeight() / 1.2f));
    g.drawText (colourName, nameArea, juce::Justification::centredLeft, true);

    const auto swatch = [this]
    {
        juce::Path p;
        p.addEllipse (swatchArea);
        return p;
    }();

    // The outline is stroked in the text colour before the fill, so the fill covers the inner half
    // of the stroke.
    g.strokePath (swatch, juce::PathStrokeType (swatchOutlineThickness));
    g.setColour (editedColour);
    g.fillPath (swatch);

    // These colours are set in every paint because displayColours can change between paints.
    valueLabel.setColour (juce::Label::textColourId, displayColours.text);
    valueLabel.setColour (juce::Label::textWhenEditingColourId, displayColours.text);
    valueLabel.setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    valueLabel.setColour (juce::TextEditor::highlightColourId, displayColours.accent);
}

void CustomThemeMenu::ColourEditor::resized()
{
    const auto W = (float) getWidth(), H = (float) getHeight();

    layoutArea = { 0.0f, 0.0f, W, H };
    // For example, with W = 200 and H = 20: the swatch is a 20-pixel square, the gap is 10, the
    // name gets 170 / 2.1 ≈ 81, the label gets the remaining ≈ 89, and the outline is 20 / 7 ≈
    // 2.9.
    const auto swatch = layoutArea.removeFromRight (juce::jmin (W, H));
    // jmin stops the gap from taking more width than is left.
    layoutArea.removeFromRight (juce::jmin (swatch.getWidth() / 2.0f, layoutArea.getWidth()));
    nameArea = layoutArea.removeFromLeft (layoutArea.getWidth() / 2.1f);
    labelBounds = layoutArea.toNearestInt();

    swatchOutlineThickness = H / 7.0f;
    // The outline's stroke is centred on the ellipse: keep it inside the square.
    swatchArea = swatch.reduced (swatchOutlineThickness / 2.0f);

    valueLabel.setFont (font.withHeight ((float) labelBounds.getHeight() / fontHeightDivisor));
    valueLabel.setBounds (labelBounds);
}

//==============================================================================
const juce::String CustomThemeMenu::default_bg_string { "#000000" };
const juce::String CustomThemeMenu::default_text_string { "#FFFFFF" };
const juce::String CustomThemeMenu::default_dimmed_string { "#474747" };
const juce::String CustomThemeMenu::default_accent_string { "#999999" };

// This order must match both the rows and the array built in saveCustomColours.
const std::array<const char*, 4> CustomThemeMenu::preferenceKeys {
    "custom_theme_background", "custom_theme_text", "custom_theme_dimmed", "custom_theme_accent"
};

CustomThemeMenu::CustomThemeMenu (float cornerDivisorToUse, float outlineDivisorToUse,
                                  float rowsMarginXDivisorToUse, float rowsMarginYDivisorToUse,
                                  PreferencesManager& preferences, std::function<void()> changedCallback,
                                  bool shouldShowDimmedRow)
    : OverlayPanel (3.2f, 14.0f),
      preferencesManager (preferences),
      customThemeChangedCallback (std::move (changedCallback)),
      cornerDivisor (cornerDivisorToUse),
      outlineDivisor (outlineDivisorToUse),
      rowsMarginXDivisor (rowsMarginXDivisorToUse),
      rowsMarginYDivisor (rowsMarginYDivisorToUse),
      showDimmedRow (shouldShowDimmedRow),
      colourEditors { ColourEditor ("Bg", default_bg_string, displayColours, font, customColours.background, [this] { saveCustomColours(); }),
                      ColourEditor ("Text", default_text_string, displayColours, font, customColours.text, [this] { saveCustomColours(); }),
                      ColourEditor ("Dimmed", default_dimmed_string, displayColours, font, customColours.dimmed, [this] { saveCustomColours(); }),
                      ColourEditor ("Accent", default_accent_string, displayColours, font, customColours.accent, [this] { saveCustomColours(); }) }
{
    for (auto& row : colourEditors)
        addAndMakeVisible (row);

    // The hidden Dimmed row keeps its slot, so the other rows stay where they are.
    colourEditors[2].setVisible (showDimmedRow);
}

CustomThemeMenu::~CustomThemeMenu() = default;

void CustomThemeMenu::saveCustomColours()
{
    auto* settings = preferencesManager.getUserSettings();
    const std::array<juce::Colour, 4> colours { customColours.background, customColours.text,
                                                customColours.dimmed, customColours.accent };

    for (size_t i = 0; i < colours.size(); ++i)
    {
        settings->setValue (preferenceKeys[i], colours[i].toString());
        preferencesManager.saveIfNeeded();
    }

    // The callback runs once, only after all four keys have been written.
    if (customThemeChangedCallback != nullptr)
        customThemeChangedCallback();
}

void CustomThemeMenu::paint (juce::Graphics& g)
{
    OverlayPanel::paint (g);

    // The caret colour follows the theme but only reaches carets created after this paint.
    for (auto& row : colourEditors)
        row.textEditorLook.caretColour = displayColours.text;
}

void CustomThemeMenu::resized()
{
    const int H = getHeight();
    // These must be set before the base layout and paint. They are proportions of the whole menu's
    // height, not of the panel's.
    cornerSize = (float) H / cornerDivisor;
    outlineThickness = (float) H / outlineDivisor;

    OverlayPanel::resized();

    const int dx = (int) ((float) contentArea.getWidth() / rowsMarginXDivisor);
    const int dy = (int) ((float) contentArea.getHeight() / rowsMarginYDivisor);
    rowsArea = contentArea.reduced (dx, dy);

    auto rest = rowsArea;
    // Integer division leaves up to three pixels unused below the last slot; for example, a height
    // of 103 gives four slots of 25 and 3 pixels left over.
    const int rowH = rowsArea.getHeight() / 4;

    for (auto& slot : rowBounds)
        slot = rest.removeFromTop (rowH);

    // Each row sits centred in its slot, any odd pixel below.
    const int pad = (int) ((float) rowBounds[0].getHeight() / rowPaddingDivisor);

    for (auto& row : rowBounds)
    {
        // For example, a slot of 25 with rowPaddingDivisor 5 gives pad 5, so the row is 20 tall
        // and starts 2 pixels lower. jmin keeps the height from going negative when pad exceeds
        // the slot.
        const int cut = juce::jmin (row.getHeight(), pad);
        row = row.withHeight (row.getHeight() - cut).withY (row.getY() + pad / 2);
    }

    // The index i pairs each row with its slot, and the hidden row is laid out as well.
    for (size_t i = 0; i < colourEditors.size(); ++i)
        colourEditors[i].setBounds (rowBounds[i]);
}

} // namespace QV
