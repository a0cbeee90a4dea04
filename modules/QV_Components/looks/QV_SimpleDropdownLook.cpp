/*
 * Draws a combo box and its pop-up menu from a few colours, fonts and divisors, taking every size
 * from the box's own size. Some values pass from the box to its menu through members.
 * drawComboBox() records lastBoxWidth and outlineThickness, positionComboBoxText() records
 * menuTextInset, and the menu's background and items read them later. So the box needs to have
 * been drawn and laid out before its menu opens. Item texts and the box's label go through
 * fontFor(), so names in scripts the preferred font lacks still have glyphs.
 */
namespace QV
{

SimpleDropdownLook::SimpleDropdownLook (Style s, const juce::Justification& justification, bool shouldDrawArrow)
    : style (s), drawArrow (shouldDrawArrow), menuJustification (justification)
{
    // The arrow path is loaded once here and only rescaled on each draw.
    arrowPath.loadPathFromData (PathDatas::dropdownArrows, sizeof (PathDatas::dropdownArrows));
}

void SimpleDropdownLook::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (backgroundColour);
    g.setColour (foregroundColour);
    // The thickness is the one the last drawComboBox() derived from the box's height.
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), outlineThickness);
}

void SimpleDropdownLook::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                            bool, bool, bool isHighlighted, bool, bool hasSubMenu,
                                            const juce::String& text, const juce::String&,
                                            const juce::Drawable*, const juce::Colour*)
{
    // Fitted at the normal size, so a highlighted item may reach a little past the 85 % mark.
    auto fitted = text;
    // Example: a 200 px wide item allows at most 170 px of text, measured in menuFont before
    // highlighting enlarges it.
    fitTextToWidth ((int) ((float) area.getWidth() * 0.85f), menuFont, fitted);
    // The font is chosen for the shortened text, which may now end in "...".
    const auto font = fontFor (fitted, menuFont);

    g.setColour (foregroundColour);
    g.setFont (isHighlighted ? font.withHeight (font.getHeight() * 1.1f) : font);

    // The baseline sits at the item's height / 1.45 below its top: a 29 px item puts it 20 px
    // down.
    if (fitted.isNotEmpty())
        g.drawSingleLineText (fitted, area.getX() + menuTextInset,
                              area.getY() + (int) ((float) area.getHeight() / 1.45f), menuJustification);

    if (hasSubMenu)
    {
        juce::Path arrow;
        arrow.loadPathFromData (PathDatas::rightArrow, sizeof (PathDatas::rightArrow));

        const auto item = area.toFloat();
        // The arrow's box is a seventh of the item's width at the right edge. A highlighted item
        // uses the larger divisor 2.4, so its arrow is slightly shorter, which offsets its larger
        // text.
        const float arrowWidth = juce::jmin (item.getWidth(), item.getWidth() / 7.0f);
        const float arrowHeight = item.getHeight() / (isHighlighted ? 2.4f : 2.2f);
        const juce::Rectangle<float> box (item.getRight() - arrowWidth, item.getY() + (item.getHeight() - arrowHeight) * 0.5f,
                                          arrowWidth, arrowHeight);

        g.fillPath (arrow, arrow.getTransformToScaleToFit (box, true, juce::Justification::centred));
    }
}

void SimpleDropdownLook::getIdealPopupMenuItemSizeWithOptions (const juce::String&, bool, int standardMenuItemHeight,
                                                               int& idealWidth, int& idealHeight,
                                                               const juce::PopupMenu::Options& options)
{
    idealHeight = standardMenuItemHeight;

    // Only menus without a minimum width take the width of the last drawn box; otherwise
    // idealWidth stays as passed in.
    if (options.getMinimumWidth() == 0)
        idealWidth = lastBoxWidth;
}

void SimpleDropdownLook::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int, int, juce::ComboBox& box)
{
    // Recorded for getIdealPopupMenuItemSizeWithOptions(), which has no box of its own.
    lastBoxWidth = box.getWidth();

    const float w = (float) box.getWidth(), h = (float) box.getHeight();
    // Stored so that the pop-up's background outline matches the box's outline thickness.
    outlineThickness = h / outlineDivisor;
    const float corner = h / cornerDivisor;

    if (style == filled)
    {
        g.setColour (backgroundColour);
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);
    }
    else
    {
        g.setColour (foregroundColour);
        // Reducing by half the stroke keeps the whole outline inside the box's bounds.
        g.drawRoundedRectangle (juce::Rectangle<float> (w, h).reduced (outlineThickness * 0.5f), corner, outlineThickness);
    }

    if (drawArrow)
    {
        // The arrow is centred in a right-hand area w / arrowAreaDivisor wide (at most the full
        // width), then scaled to fit its box keeping its proportions.
        const float areaWidth = juce::jmin (w, w / arrowAreaDivisor);
        const float arrowWidth = areaWidth / arrowWidthDivisor;
        const float arrowHeight = h / arrowHeightDivisor;
        const juce::Rectangle<float> arrowBox (w - areaWidth + (areaWidth - arrowWidth) * 0.5f, (h - arrowHeight) * 0.5f,
                                               arrowWidth, arrowHeight);

        g.setColour (foregroundColour);
        g.fillPath (arrowPath, arrowPath.getTransformToScaleToFit (arrowBox, true, juce::Justification::centred));
    }

    // The box's label draws the chosen text in the box's text colour. Setting an unchanged colour is a
    // no-op, so the label is only rebuilt when the foreground really changes.
    box.setColour (juce::ComboBox::textColourId, foregroundColour);
}

void SimpleDropdownLook::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Recorded here for drawPopupMenuItem(), which indents each item's text by this amount.
    menuTextInset = (int) ((float) box.getWidth() / menuTextInsetDivisor);

    const int inset = (int) ((float) box.getWidth() / labelInsetDivisor);
    label.setBounds (inset, 0, juce::jmax (0, box.getWidth() - 2 * inset), box.getHeight());

    // Each setter runs only when its value differs, so repeated layouts leave an unchanged label
    // alone.
    if (label.getJustificationType() != juce::Justification::left)
        label.setJustificationType (juce::Justification::left);

    if (label.getFont() != labelFont)
        label.setFont (labelFont);

    if (label.getBorderSize() != juce::BorderSize<int> (0))
        label.setBorderSize (juce::BorderSize<int> (0));
}

juce::PopupMenu::Options SimpleDropdownLook::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label&)
{
    // Items are made taller than the box: a 27 px box gives 30 px items. The selected item is kept
    // in view.
    return juce::PopupMenu::Options().withTargetComponent (&box)
                                     .withItemThatMustBeVisible (box.getSelectedId())
                                     .withMinimumWidth (box.getWidth())
                                     .withStandardItemHeight ((int) ((float) box.getHeight() / 0.9f))
                                     .withPreferredPopupDirection (popupDirection);
}

void SimpleDropdownLook::drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox& box, juce::Label& label)
{
    // The label shows the empty-selection text itself, in the same font and colour as a chosen item.
    label.setText (box.getTextWhenNothingSelected(), juce::dontSendNotification);
}

juce::Font SimpleDropdownLook::getLabelFont (juce::Label& label)
{
    // The box's label shows names the user gave, in whatever script.
    return fontFor (label.getText(), label.getFont());
}

void SimpleDropdownLook::fitTextToWidth (int maxWidth, const juce::Font& font, juce::String& text)
{
    auto fits = [&] (const juce::String& candidate)
    {
        // Each candidate is measured in the font fontFor() would pick for it, with the width
        // rounded up to whole pixels.
        return (int) std::ceil (fontFor (candidate, font).getStringWidthFloat (candidate)) <= maxWidth;
    };

    if (fits (text))
        return;

    const juce::String ellipsis ("...");

    // Starting at length - 3 keeps each candidate no longer than the original text. Example: an
    // 11-character name first tries 8 characters plus "...", then 7, down to 1.
    for (int n = text.length() - 3; n >= 1; --n)
    {
        auto candidate = text.substring (0, n) + ellipsis;

        if (fits (candidate))
        {
            text = candidate;
            return;
        }
    }

    // When even one character plus the ellipsis is too wide, the text becomes just "...", whether
    // it fits or not.
    text = ellipsis;
}

} // namespace QV
