/*
 * Builds the addresses of the maker's site from the build's company website setting. Each address
 * starts from site(), and isOnSite checks whether an address belongs to that site.
 */
#ifndef JucePlugin_ManufacturerWebsite
 #error "QV_Components needs the plug-in's company website (COMPANY_WEBSITE in CMake) for its web links"
#endif

namespace QV::WebLinks
{

juce::String site()
{
    return juce::String (JucePlugin_ManufacturerWebsite).trimCharactersAtEnd ("/");
}

juce::String home()
{
    return site();
}

juce::String bugReport()
{
    return site() + "/bug-report";
}

juce::String versionCheck (const juce::String& productName, const juce::String& version)
{
    // Both values are escaped, so spaces or "&" in a name or version cannot break the query.
    return site() + "/plugin-version-check/?product-tag=Plugin-" + juce::URL::addEscapeChars (productName, true)
           + "&product-version=" + juce::URL::addEscapeChars (version, true);
}

bool isOnSite (const juce::String& address)
{
    // The slash matters: "https://maker.com.example.org" must not pass as "https://maker.com".
    return address == site() || address.startsWith (site() + "/");
}

} // namespace QV::WebLinks
