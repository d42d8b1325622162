/*
 * Checks how the origin of an installation is taken in, kept and reported. The data comes from the
 * default, from a file named by the attribution option, or straight from SendConversionData.
 * Results are read from the current kit's fields, from the stored native events and from the
 * settings file. Delivery takes place in frames after the start, so tests step the runtime before
 * they look.
 */
#include "KitTestSupport.h"

using namespace KitTest;

class VelmoraAttribution : public KitFixture {
protected:
    // Reads the latest saved event, whose payload is JSON text inside JSON and so is parsed a
    // second time. Without such an event the result is null, and comparisons with text fail
    // instead of crashing.
    nlohmann::json Saved() {
        auto saved = NativeEvents("conversion_data_saved");
        return saved.empty() ? nlohmann::json() : nlohmann::json::parse(saved.back()[3].get<std::string>());
    }
};

TEST_F(VelmoraAttribution, OrganicByDefaultDeliveredAfterTheStart) {
    ASSERT_TRUE(StartKit());
    // Nothing has been delivered when the start completes; it arrives within the next second of
    // game time.
    EXPECT_TRUE(NativeEvents("conversion_data").empty());
    Frames(60);
    auto raw = NativeEvents("conversion_data");
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(raw[0][3].get<std::string>())["af_status"], "Organic");
    auto saved = Saved();
    EXPECT_EQ(saved["source"], "Organic");
    EXPECT_EQ(saved["campaign"], "Organic");
    EXPECT_EQ(saved["creative"], "Organic");
    EXPECT_EQ(NativeEvents("conversion_data_saved")[0][10], "Organic");  // travels with later events
    // Kept in the file at once, not only at the next level start: a quit before it loses nothing.
    const auto file = VelmoraSavedSettings::FromJson(ReadData("VelmoraSettings.json"));
    EXPECT_EQ(file.source, "Organic");
    EXPECT_EQ(file.campaign, "Organic");
    EXPECT_EQ(file.creative, "Organic");
}

TEST_F(VelmoraAttribution, OnlyTheFirstLaunchOfAnInstallationIsTheFirst) {
    std::vector<nlohmann::json> firstLaunch;
    for (int start = 0; start < 3; ++start) {
        // The first pass uses the empty folder from SetUp; later passes keep it, so the mark of an
        // earlier launch has to be stored there.
        if (start) Restart();
        ASSERT_TRUE(StartKit());
        Frames(60);
        const auto raw = NativeEvents("conversion_data");
        ASSERT_FALSE(raw.empty());
        // Events of earlier launches remain in the file, so the last one belongs to this start.
        firstLaunch.push_back(nlohmann::json::parse(raw.back()[3].get<std::string>())["is_first_launch"]);
    }
    EXPECT_EQ(firstLaunch, (std::vector<nlohmann::json>{true, false, false}));
}

TEST_F(VelmoraAttribution, NonOrganicFromTheCommandLineFile) {
    struct Case {
        const char* data;
        const char* source;
        const char* campaign;
        const char* creative;
    };
    for (Case c : {Case{R"({"af_status":"Non-organic","media_source":"net","campaign":"spring","adset":"set7"})", "net",
                        "spring", "set7"},
                   Case{R"({"media_source":"x"})", "x", "Unknown", "Unknown"},
                   Case{R"({})", "Unknown", "Unknown", "Unknown"}}) {
        const std::string path = folder + "/conversion.json";
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the kit reads it.
        std::ofstream(path) << c.data;
        // Set again for each case, because Restart replaces the context that holds the options.
        context->Get<Engine::RunOptions>().Set("attribution", path);
        VelmoraConfig::Init();  // the data arrives before the kit has started and waits for it
        Frames(60);
        EXPECT_EQ(Velmora::Current().source, c.source) << c.data;
        EXPECT_EQ(Velmora::Current().campaign, c.campaign) << c.data;
        EXPECT_EQ(Velmora::Current().creative, c.creative) << c.data;
        auto calls = NativeCalls();
        // If conversion_data is missing, raw stays 0 and the comparison below fails.
        size_t start = 0, raw = 0;
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i]["args"][0] == "app_start") start = i;
            if (calls[i]["args"][0] == "conversion_data") raw = i;
        }
        EXPECT_LT(start, raw) << c.data;
        Restart();
        // Restart keeps the folder, so the old events are removed by hand; otherwise the next case
        // would search calls of both launches.
        std::filesystem::remove(Engine::DataFolder::File("kit_events.jsonl"));
    }
}

TEST_F(VelmoraAttribution, ValueWithoutTextEndsTheRoutineSilently) {
    ASSERT_TRUE(StartKit());
    // The campaign is present but null, unlike a missing key, which gives "Unknown".
    Velmora::SendConversionData({{"af_status", "Non-organic"}, {"media_source", "net"}, {"campaign", nullptr}},
                                "{}");
    Frames(2);
    // The source was already applied when the null campaign stopped the routine, and the saved
    // event that would follow is not sent.
    EXPECT_EQ(Velmora::Current().source, "net");
    EXPECT_TRUE(NativeEvents("conversion_data_saved").empty());
}
