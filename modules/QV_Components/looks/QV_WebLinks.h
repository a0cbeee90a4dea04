#pragma once

namespace QV::WebLinks
{

/** The maker's site ("scheme://host", no trailing slash). It comes from the plug-in's company
    website setting in the build (COMPANY_WEBSITE), the only place it is written down; every other
    address of the program is built from it. */
juce::String site();

/** The maker's home page. */
juce::String home();

/** The page where users report bugs. */
juce::String bugReport();

/** The page that tells whether a newer version of a product exists; the product is named by its tag
    "Plugin-<productName>" and its version. */
juce::String versionCheck (const juce::String& productName, const juce::String& version);

/** True for an address on the maker's site (the site itself or a page below it). */
bool isOnSite (const juce::String& address);

} // namespace QV::WebLinks
