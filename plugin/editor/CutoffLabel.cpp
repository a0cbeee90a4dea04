/*
 * Shows one crossover's frequency in a label and turns typed text into a new value for it. A
 * ParameterAttachment pushes each parameter change through wholeHzOf into updateLabelText(). Typed
 * text goes through parseFrequency, then a limit check, then reaches the parameter as one complete
 * gesture. The constructor picks the limits by which parameter this is. They are stored as lambdas
 * that read the neighbours' raw values and the band count only at check time. lastValidText keeps
 * the text to restore after a rejected entry. Theme colours are applied again on every paint and
 * whenever the editor opens.
 */
#include "CutoffLabel.h"

namespace
{
    // Crossovers stay this far from the ends of the range (and CutoffLabel::minimumSpacing from each other).
    constexpr float lowestCutoff = 0.04f;
    constexpr float highestCutoff = 0.96f;

    // Typed numbers are read as at most this many Hz: far above the range, and a float holds it.
    constexpr double largestReadableHz = 1.0e9;
}

CutoffLabel::CutoffLabel (ZontrelAudioProcessor& p, juce::RangedAudioParameter* parameter)
    : processor (p),
      attachment (*parameter, [this] (float value) { updateLabelText (wholeHzOf (value)); }, nullptr)
{
    label.setText ({}, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, processor.getCurrentTheme().text);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (true, false, false);
    label.setBorderSize ({ 0, 0, 0, 0 });

    // Fills the label with the current value at once, instead of waiting for the first change.
    attachment.sendInitialUpdate();

    auto& tree = processor.apvts;
    const auto* lowValue = tree.getRawParameterValue ("lowBandCutoff");
    const auto* midValue = tree.getRawParameterValue ("midBandCutoff");
    const auto* highValue = tree.getRawParameterValue ("highBandCutoff");
    const auto* numBandsValue = tree.getRawParameterValue ("numBands");
    auto bandsInUse = [numBandsValue] { return (int) numBandsValue->load(); };

    if (parameter == tree.getParameter ("lowBandCutoff"))
    {
        lowerLimit = [] { return lowestCutoff; };
        // With fewer than three bands the mid crossover is out of use, so only the range end
        // limits the low one.
        upperLimit = [=] { return bandsInUse() < 3 ? highestCutoff : midValue->load() - minimumSpacing; };
    }
    else if (parameter == tree.getParameter ("midBandCutoff"))
    {
        lowerLimit = [=] { return lowValue->load() + minimumSpacing; };
        upperLimit = [=] { return bandsInUse() < 4 ? highestCutoff : highValue->load() - minimumSpacing; };
    }
    else
    {
        // Any parameter that is neither the low nor the mid cutoff is treated as the high
        // crossover.
        lowerLimit = [=] { return midValue->load() + minimumSpacing; };
        upperLimit = [] { return highestCutoff; };
    }

    label.onTextChange = [this] { textEntered(); };
    label.onEditorShow = [this]
    {
        // Captured when editing starts, so a rejected entry restores exactly what was shown then.
        lastValidText = label.getText();

        if (auto* editor = label.getCurrentTextEditor())
        {
            editor->setLookAndFeel (&textEditorLook);
            applyThemeToEditor (*editor);
            editor->applyColourToAllText (processor.getCurrentTheme().text);
        }

        QV::TextFieldFocus::takeAfterClick (label);
    };

    addAndMakeVisible (label);
}

CutoffLabel::~CutoffLabel()
{
    // Passing true discards the editor's contents, so closing mid-edit never runs textEntered().
    label.hideEditor (true);
}

float CutoffLabel::wholeHzOf (float normalisedValue) const
{
    // Truncation, not rounding: 632.9 Hz shows as 632.
    return std::trunc (frequencyRange.convertFrom0to1 (normalisedValue));
}

void CutoffLabel::updateLabelText (float hz)
{
    // A non-finite value leaves the previous text, and lastValidText, untouched.
    if (! std::isfinite (hz))
        return;

    juce::String text;

    if (hz < 1000.0f)
    {
        text = QV::NumberText::formatGeneral (hz);
    }
    else
    {
        // Rounds to the nearest tenth of a kHz. 3640 Hz gives trunc(36.4 + 0.5) = 36, then 3.6,
        // shown as "3.6k". 1960 Hz gives 20, then 2, shown as "2k".
        const auto tenthsOfKilohertz = std::trunc (hz / 1000.0f * 10.0f + 0.5f) / 10.0f;
        text = QV::NumberText::formatGeneral (tenthsOfKilohertz) + "k";
    }

    label.setText (text, juce::dontSendNotification);
    lastValidText = text;
}

std::optional<float> CutoffLabel::parseFrequency (const juce::String& text)
{
    // Checked character by character as ASCII: a locale's idea of letters, digits or case (say, the
    // Kelvin sign lower-casing to 'k') must not let anything else through.
    std::string s;

    // Reads whole code points, so a non-ASCII character is rejected as a unit, not byte by byte.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        auto c = p.getAndAdvance();

        if (c == ' ')
            continue;

        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';

        if (! ((c >= '0' && c <= '9') || c == '.' || c == 'k'))
            return std::nullopt;

        s.push_back ((char) c);
    }

    // Text that is empty once spaces are dropped, or that has a second '.', is refused.
    if (s.empty() || std::count (s.begin(), s.end(), '.') > 1)
        return std::nullopt;

    const auto kiloPosition = s.find ('k');
    const bool inKilohertz = kiloPosition != std::string::npos;

    // A second 'k' also fails here, because the first one found is not last. "3.6k" becomes "3.6",
    // then 3600.
    if (inKilohertz && kiloPosition != s.size() - 1)
        return std::nullopt;

    if (inKilohertz)
        s.pop_back();

    const auto number = juce::jmin (QV::NumberText::readLeadingNumber (juce::String (s)), largestReadableHz);
    return (float) number * (inKilohertz ? 1000.0f : 1.0f);
}

void CutoffLabel::textEntered()
{
    if (const auto hz = parseFrequency (label.getText()))
    {
        // The half added here makes the value sent match the whole Hz shown below. Typed 440.6
        // becomes 441.1 here, and the label shows 441.
        const auto value = frequencyRange.convertTo0to1 (*hz + 0.5f);

        // The limits read the neighbours as they are now, so an entry that was allowed earlier may
        // be refused after a neighbour moved.
        if (lowerLimit() <= value && value <= upperLimit())
        {
            attachment.setValueAsCompleteGesture (value);
            updateLabelText (std::trunc (*hz + 0.5f));
            return;
        }
    }

    // Reached for both unparseable and out-of-limit entries; the parameter is not touched.
    label.setText (lastValidText, juce::dontSendNotification);
}

void CutoffLabel::applyThemeToEditor (juce::TextEditor& editor) const
{
    const auto& theme = processor.getCurrentTheme();
    editor.setColour (juce::TextEditor::textColourId, theme.text);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, theme.text);
    editor.setColour (juce::TextEditor::highlightColourId, theme.accent);

    // The text look's own widget background is a fixed dark grey, on which the dark text of the light
    // themes would be hard to read: the editor shows the panel behind it instead.
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
}

void CutoffLabel::paint (juce::Graphics&)
{
    const auto& theme = processor.getCurrentTheme();
    // Set on every paint, so a theme switch reaches the label on its next repaint.
    label.setColour (juce::Label::textColourId, theme.text);
    label.setColour (juce::Label::textWhenEditingColourId, theme.text);
    label.setColour (juce::Label::outlineWhenEditingColourId, theme.text);
    label.setColour (juce::TextEditor::highlightColourId, theme.accent);

    // Only an editor that is open right now is recoloured; a later one is themed in onEditorShow.
    if (auto* editor = label.getCurrentTextEditor())
        applyThemeToEditor (*editor);
}

void CutoffLabel::resized()
{
    area = getLocalBounds().toFloat();
    label.setFont (QV::getFontDaysOne (area.getHeight() / 1.3f));
    label.setBounds (area.toNearestInt());
}

juce::CaretComponent* CutoffLabel::TextEditorLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    // The caret's colour is fixed when it is made, so a theme change during editing keeps the old
    // caret colour until a new caret is created.
    auto* caret = new juce::CaretComponent (keyFocusOwner);
    caret->setColour (juce::CaretComponent::caretColourId, processor.getCurrentTheme().text);
    return caret;
}
