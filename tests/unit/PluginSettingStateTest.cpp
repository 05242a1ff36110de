#include "core/PluginSettingState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

namespace
{
    class SettingsFileTest : public ::testing::Test
    {
    protected:
        juce::File rootFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getNonexistentChildFile ("zentavo-settings-" + juce::String ((int) getpid()), "");
        SettingsLocations locations;

        void SetUp() override
        {
            ASSERT_TRUE (rootFolder.createDirectory());
            locations = SettingsLocations::underFolder (rootFolder);
        }

        void TearDown() override { rootFolder.deleteRecursively(); }

        std::unique_ptr<PluginSettingState> makeLoaded() const
        {
            auto s = std::make_unique<PluginSettingState> (locations);
            s->loadSettings();
            return s;
        }

        void writeUserFile (std::initializer_list<std::pair<const char*, const char*>> keys) const
        {
            juce::XmlElement xml ("PROPERTIES");

            for (auto& [key, value] : keys)
            {
                auto* e = xml.createNewChildElement ("VALUE");
                e->setAttribute ("name", key);
                e->setAttribute ("val", value);
            }

            ASSERT_TRUE (locations.userFile.getParentDirectory().createDirectory());
            ASSERT_TRUE (xml.writeTo (locations.userFile));
        }

        juce::StringPairArray readUserFile() const
        {
            juce::StringPairArray result;

            if (auto xml = juce::parseXML (locations.userFile))
                for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
                    result.set (e->getStringAttribute ("name"), e->getStringAttribute ("val"));

            return result;
        }
    };
}

TEST_F (SettingsFileTest, FirstRunGivesDefaultsAndFirstChangeWritesAllTenKeys)
{
    auto s = makeLoaded();
    const auto docs = locations.documentsFolder;

    EXPECT_EQ (s->presetFolderValue.toString(), docs.getChildFile ("Kestrune/Zentavo_free").getFullPathName());
    EXPECT_EQ (s->fxUnitFolder, docs.getChildFile ("Kestrune/Zentavo_FxUnit").getFullPathName());
    EXPECT_EQ (s->waveshaperFolder, docs.getChildFile ("Audio/Presets/Kestrune/Korvid").getFullPathName());
    EXPECT_EQ (s->stepLfoFolder, docs.getChildFile ("Kestrune/Pramble").getFullPathName());
    EXPECT_EQ (s->mpeFolder, docs.getChildFile ("Kestrune/Tessaly").getFullPathName());
    EXPECT_EQ (s->getWindowSize(), (PluginSettingState::WindowSize { 1100, 670 }));
    EXPECT_DOUBLE_EQ (s->getScaleFactor(), 1.0);
    EXPECT_TRUE (s->getResizeRightCorner());
    EXPECT_FALSE (s->openGlOn);
    EXPECT_EQ (s->presetNameValue.toString(), "Preset");
    EXPECT_EQ (s->stateTag, "DIZERIDAZAZ");
    EXPECT_TRUE (s->restoreWindowOpen.load());
    EXPECT_FALSE (s->applyingState.load());
    EXPECT_FALSE (locations.userFile.exists());

    // Same value: nothing is written.
    s->setScaleFactor (1.0f);
    EXPECT_FALSE (locations.userFile.exists());

    s->setScaleFactor (1.5f);
    ASSERT_TRUE (locations.userFile.existsAsFile());

    const auto keys = readUserFile();
    EXPECT_EQ (keys.size(), 10);
    EXPECT_EQ (keys["presetLocation"], s->presetFolderValue.toString());
    EXPECT_EQ (keys["openglonoff"], "0");
    EXPECT_EQ (keys["window_width"], "1100");
    EXPECT_EQ (keys["window_height"], "670");
    EXPECT_DOUBLE_EQ (keys["window_scalefactor"].getDoubleValue(), 1.5);
    EXPECT_EQ (keys["resize_rightcorner"], "1");
}

TEST_F (SettingsFileTest, SaveBeforeLoadWritesNothing)
{
    PluginSettingState s (locations);
    s.setScaleFactor (2.0f);
    s.saveSettings();
    EXPECT_FALSE (locations.userFile.exists());
}

TEST_F (SettingsFileTest, ScaleFactorIsClampedAndNonFiniteGetsDefault)
{
    const std::pair<const char*, float> cases[] = {
        { "0.1", 0.4f }, { "12", 8.0f }, { "2.5", 2.5f }, { "nan", 1.0f }, { "inf", 1.0f }, { "-inf", 1.0f }, { "junk", 0.4f },
    };

    for (auto& [text, expected] : cases)
    {
        writeUserFile ({ { "window_scalefactor", text } });
        EXPECT_FLOAT_EQ ((float) makeLoaded()->getScaleFactor(), expected) << text;
    }

    // Written values are clamped too; the in-memory value is not.
    writeUserFile ({});
    auto s = makeLoaded();
    s->setScaleFactor (20.0f);
    EXPECT_FLOAT_EQ ((float) s->getScaleFactor(), 20.0f);
    EXPECT_DOUBLE_EQ (readUserFile()["window_scalefactor"].getDoubleValue(), 8.0);

    s->setScaleFactor (std::numeric_limits<float>::quiet_NaN());
    EXPECT_DOUBLE_EQ (readUserFile()["window_scalefactor"].getDoubleValue(), 1.0);
}

TEST_F (SettingsFileTest, WindowSizeTakesBothNumbersOnlyWhenTheWidthChanges)
{
    auto s = makeLoaded();

    s->setWindowSize (1100, 900);
    EXPECT_EQ (s->getWindowSize(), (PluginSettingState::WindowSize { 1100, 670 }));

    s->setWindowSize (1300, 800);
    EXPECT_EQ (s->getWindowSize(), (PluginSettingState::WindowSize { 1300, 800 }));

    // A width below 1 reads and writes as the default size.
    s->setWindowSize (0, 5);
    EXPECT_EQ (s->getWindowSize(), (PluginSettingState::WindowSize { 1100, 670 }));

    writeUserFile ({ { "window_width", "1200" }, { "window_height", "700" } });
    EXPECT_EQ (makeLoaded()->getWindowSize(), (PluginSettingState::WindowSize { 1200, 700 }));

    // The stored width equals the member's initial width: the height is not taken.
    writeUserFile ({ { "window_width", "1100" }, { "window_height", "700" } });
    EXPECT_EQ (makeLoaded()->getWindowSize(), (PluginSettingState::WindowSize { 1100, 670 }));
}

TEST_F (SettingsFileTest, KeysAreReadAndCommonFileIsTheFallback)
{
    {
        juce::XmlElement xml ("PROPERTIES");
        auto* e = xml.createNewChildElement ("VALUE");
        e->setAttribute ("name", "presetLocation_mpe");
        e->setAttribute ("val", "/common/mpe");
        auto* f = xml.createNewChildElement ("VALUE");
        f->setAttribute ("name", "openglonoff");
        f->setAttribute ("val", "1");
        ASSERT_TRUE (locations.commonFile.getParentDirectory().createDirectory());
        ASSERT_TRUE (xml.writeTo (locations.commonFile));
    }

    writeUserFile ({ { "presetLocation", "/user/presets" }, { "openglonoff", "0" }, { "resize_rightcorner", "0" } });

    auto s = makeLoaded();
    EXPECT_EQ (s->presetFolderValue.toString(), "/user/presets");
    EXPECT_EQ (s->mpeFolder, "/common/mpe");
    EXPECT_FALSE (s->openGlOn);
    EXPECT_FALSE (s->getResizeRightCorner());
}

TEST_F (SettingsFileTest, TwoInstancesSavingDifferentKeysKeepBoth)
{
    auto a = makeLoaded();
    auto b = makeLoaded();

    a->setScaleFactor (2.0f);
    b->setResizeRightCorner (false);

    auto keys = readUserFile();
    EXPECT_DOUBLE_EQ (keys["window_scalefactor"].getDoubleValue(), 2.0);
    EXPECT_EQ (keys["resize_rightcorner"], "0");

    // A later save of the first instance keeps the second one's change.
    a->handleChosenPresetFolder (rootFolder.getChildFile ("mine"));
    keys = readUserFile();
    EXPECT_EQ (keys["resize_rightcorner"], "0");
    EXPECT_DOUBLE_EQ (keys["window_scalefactor"].getDoubleValue(), 2.0);
    EXPECT_EQ (keys["presetLocation"], rootFolder.getChildFile ("mine").getFullPathName());

    // A new instance sees all three.
    auto c = makeLoaded();
    EXPECT_FLOAT_EQ ((float) c->getScaleFactor(), 2.0f);
    EXPECT_FALSE (c->getResizeRightCorner());
    EXPECT_EQ (c->presetFolderValue.toString(), rootFolder.getChildFile ("mine").getFullPathName());
}

TEST_F (SettingsFileTest, CancelledFolderChoiceChangesNothing)
{
    auto s = makeLoaded();
    const auto before = s->presetFolderValue.toString();

    s->handleChosenPresetFolder (juce::File());
    EXPECT_EQ (s->presetFolderValue.toString(), before);
    EXPECT_FALSE (locations.userFile.exists());
}

TEST (PluginSettingState, MarkPresetModifiedAppendsOneStar)
{
    const std::pair<const char*, const char*> cases[] = {
        { "Init", "Init*" }, { "Init*", "Init*" }, { "A*B", "A*B" }, { "", "Preset*" }, { "*", "*" },
    };

    PluginSettingState s (SettingsLocations::underFolder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                                                              .getChildFile ("zentavo-never-written")));

    for (auto& [before, after] : cases)
    {
        s.setPresetName (before);
        s.markPresetModified();
        EXPECT_EQ (s.presetNameValue.toString(), after) << before;
    }
}

TEST (PluginSettingState, EnvironmentLocationsFollowXdgVariables)
{
    const auto home = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const auto docs = juce::SystemStats::getEnvironmentVariable ("XDG_DOCUMENTS_DIR", {});

    setenv ("XDG_CONFIG_HOME", "/tmp/zentavo-xdg-config", 1);
    setenv ("XDG_DOCUMENTS_DIR", "/tmp/zentavo-xdg-docs", 1);
    auto l = SettingsLocations::fromEnvironment();
    EXPECT_EQ (l.userFile.getFullPathName(), "/tmp/zentavo-xdg-config/Kestrune/Dizerid azaz.ini");
    EXPECT_EQ (l.documentsFolder.getFullPathName(), "/tmp/zentavo-xdg-docs");

    // A relative value is not a valid XDG folder and is ignored.
    setenv ("XDG_CONFIG_HOME", "relative", 1);
    l = SettingsLocations::fromEnvironment();
    EXPECT_EQ (l.userFile, juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                               .getChildFile (".config/Kestrune/Dizerid azaz.ini"));

    auto restore = [] (const char* name, const juce::String& value)
    {
        if (value.isEmpty())
            unsetenv (name);
        else
            setenv (name, value.toRawUTF8(), 1);
    };

    restore ("XDG_CONFIG_HOME", home);
    restore ("XDG_DOCUMENTS_DIR", docs);
}
