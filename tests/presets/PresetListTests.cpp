// The preset list: which files show, under which names, in which order, and which file an ID loads.

#include "PresetTestSupport.h"

#include <unistd.h>

using namespace presettest;

namespace
{
/** The box's menu as text: top-level items "id:text", sub-menus "title[id:text,...]". */
juce::String describeMenu (juce::ComboBox& box)
{
    juce::StringArray lines;

    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();

        if (item.subMenu == nullptr)
        {
            lines.add (juce::String (item.itemID) + ":" + item.text);
            continue;
        }

        juce::StringArray inner;

        for (juce::PopupMenu::MenuItemIterator sub (*item.subMenu); sub.next();)
            inner.add (juce::String (sub.getItem().itemID) + ":" + sub.getItem().text);

        lines.add (item.text + "[" + inner.joinIntoString (",") + "]" + (item.isEnabled ? "" : " disabled"));
    }

    return lines.joinIntoString (" ");
}
} // namespace

TEST (PresetList, PresetsFolderIsInTheUsersDataFolderWithAUserCategory)
{
    SelectorRig rig;

    EXPECT_EQ (rig.selector->getPresetsFolder(), rig.home.dataHome().getChildFile ("Quorvane/Zontrel/Presets"));
    EXPECT_TRUE (rig.folder.getChildFile ("User").isDirectory());
    EXPECT_EQ (describeMenu (rig.selector->presetBox), "1:-init- User[] disabled");
}

TEST (PresetList, ShowsPresetFilesOfEachCategorySortedAndSkipsEverythingElse)
{
    SelectorRig rig;
    rig.put ("Leads/Lead.qvpreset.bak", presetText (0.1f));
    rig.put ("Leads/lead two.qvpreset", presetText (0.2f));
    rig.put ("Leads/Lead.qvpreset.qvpreset", presetText (0.3f));
    rig.put ("Leads/notes.txt", "not a preset");
    rig.put ("Leads/.Lead.qvpreset.swp", "swap file");
    rig.put ("Leads/Deeper/Arp.qvpreset", presetText (0.4f));
    rig.put ("bass.v2/Sub.qvpreset", presetText (0.5f));
    rig.put ("Root level.qvpreset", presetText (0.6f));
    rig.folder.getChildFile ("Empty").createDirectory();
    rig.folder.getChildFile (".hidden").createDirectory();
    rig.put (".hidden/Secret.qvpreset", presetText (0.7f));

    rig.selector->updatePresetsList();

    // Categories and presets by name whatever the letter case; the two "Lead" files by their file names.
    // An empty category is shown, greyed (JUCE does not open an empty sub-menu).
    EXPECT_EQ (describeMenu (rig.selector->presetBox),
               "1:-init- bass[2:Sub] Empty[] disabled Leads[3:Arp,4:Lead,5:Lead,6:lead two] User[] disabled");
    EXPECT_EQ (rig.selector->presetBox.getNumItems(), 6);

    const auto& listed = rig.selector->getListedPresets();
    ASSERT_EQ (listed.size(), 5u);
    EXPECT_EQ (listed[2].file.getFileName(), "Lead.qvpreset.bak");
    EXPECT_EQ (listed[3].file.getFileName(), "Lead.qvpreset.qvpreset");
}

TEST (PresetList, SymbolicLinkCyclesEndTheWalkAndLinkedFoldersAreListed)
{
    SelectorRig rig;
    rig.put ("Loop/A.qvpreset", presetText (0.1f));
    rig.put ("Shared/B.qvpreset", presetText (0.2f));
    rig.folder.getChildFile ("Loop/Inner").createDirectory();

    ASSERT_EQ (::symlink (rig.folder.getChildFile ("Loop").getFullPathName().toRawUTF8(),
                          rig.folder.getChildFile ("Loop/Inner/back").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink (rig.folder.getFullPathName().toRawUTF8(),
                          rig.folder.getChildFile ("Loop/root").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink (rig.folder.getChildFile ("Shared").getFullPathName().toRawUTF8(),
                          rig.folder.getChildFile ("Linked").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("self.qvpreset", rig.folder.getChildFile ("Loop/self.qvpreset").getFullPathName().toRawUTF8()), 0);

    rig.selector->updatePresetsList();

    EXPECT_EQ (describeMenu (rig.selector->presetBox),
               "1:-init- Linked[2:B] Loop[3:A] Shared[4:B] User[] disabled");
}

TEST (PresetList, IdsLoadTheFilesTheMenuShowedWhateverHappensOnDisk)
{
    SelectorRig rig;
    const auto a = rig.put ("Keys/A.qvpreset", presetText (0.1f));
    const auto b = rig.put ("Keys/B.qvpreset", presetText (0.2f));
    const auto c = rig.put ("Pads/C.qvpreset", presetText (0.3f));
    rig.selector->updatePresetsList();

    const int idB = rig.idOf (b), idC = rig.idOf (c);
    ASSERT_EQ (idB, 3);
    ASSERT_EQ (idC, 4);

    // Files appear before them and one of them goes, all behind the menu's back.
    rig.put ("Aaa/First.qvpreset", presetText (0.9f));
    rig.put ("Keys/0.qvpreset", presetText (0.8f));
    rig.put ("Loose.qvpreset", presetText (0.7f));
    ASSERT_TRUE (a.deleteFile());

    rig.selector->loadPreset (idC);
    EXPECT_FLOAT_EQ (valueOf (rig.processor, "masterMix"), 0.3f);
    EXPECT_EQ (rig.processor.presetName.get(), "C");
    EXPECT_EQ (rig.processor.presetPath.get(), c.getFullPathName());

    rig.selector->loadPreset (idB);
    EXPECT_FLOAT_EQ (valueOf (rig.processor, "masterMix"), 0.2f);
    EXPECT_EQ (rig.processor.presetName.get(), "B");

    // The file behind ID 2 is gone: nothing is loaded, the user is told and the list is rebuilt.
    rig.selector->loadPreset (2);
    EXPECT_FLOAT_EQ (valueOf (rig.processor, "masterMix"), 0.2f);
    EXPECT_EQ (rig.processor.presetName.get(), "B");
    ASSERT_EQ (rig.problems.size(), 1);
    EXPECT_TRUE (rig.problems[0].contains ("A.qvpreset"));

    EXPECT_EQ (describeMenu (rig.selector->presetBox),
               "1:-init- Aaa[2:First] Keys[3:0,4:B] Pads[5:C] User[] disabled");

    // The current preset's ID follows its file into the new list.
    EXPECT_EQ (rig.processor.presetId.get(), 4);

    rig.selector->loadPreset (5);
    EXPECT_FLOAT_EQ (valueOf (rig.processor, "masterMix"), 0.3f);
    EXPECT_EQ (rig.processor.presetName.get(), "C");
}
