// The native kit's record of calls only grows by appends: it is trimmed to its last
// MAX_STORED_LINES calls once it holds twice as many, and a line that an append left without
// its end is dropped before the next call is added.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "engine/core/Context.h"
#include "platform/nativekit/VelmoraJava.h"

namespace {

using Platform::NativeKit::VelmoraJava;

class KitRecord : public ::testing::Test {
protected:
    std::string RecordPath() const { return folder.File(VelmoraJava::EVENTS_FILE); }

    void WriteRecord(const std::string& text) const { std::ofstream(RecordPath(), std::ios::binary) << text; }

    // The record's lines; fails the test on a line that has no end or is not JSON.
    std::vector<nlohmann::json> ReadRecord() const {
        std::ifstream in(RecordPath(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(text.empty() || text.back() == '\n') << "the last line has no end";
        std::vector<nlohmann::json> lines;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            lines.push_back(nlohmann::json::parse(text.substr(start, end - start), nullptr, false));
            EXPECT_FALSE(lines.back().is_discarded()) << "line " << lines.size() << " is not JSON";
            start = end + 1;
        }
        return lines;
    }

    static void Send(const std::string& eventName) {
        VelmoraJava::SendEvent(eventName, 1, 0, "", "1.0", "desktop", "device", "idfa", "linux", "60", "", "");
    }

    Engine::Context context;  // the calls are stamped with its frame; a fresh one knows no record yet
    TempFolder folder;
};

TEST_F(KitRecord, CallsAreAppendedToWhatAnEarlierRunStored) {
    WriteRecord("{\"earlier\":1}\n{\"earlier\":2}\n");
    Send("first");
    Send("second");
    const auto lines = ReadRecord();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["earlier"], 1);
    EXPECT_EQ(lines[2]["call"], "SendEvent");
    EXPECT_EQ(lines[2]["args"][0], "first");
    EXPECT_EQ(lines[3]["args"][0], "second");
}

TEST_F(KitRecord, ReachingTwiceTheCapKeepsTheLastCallsInOrder) {
    const size_t cap = VelmoraJava::MAX_STORED_LINES;
    std::string text;
    for (size_t i = 0; i + 1 < 2 * cap; ++i) text += "{\"n\":" + std::to_string(i) + "}\n";
    WriteRecord(text);
    Send("the call that fills it");
    auto lines = ReadRecord();
    ASSERT_EQ(lines.size(), cap);
    EXPECT_EQ(lines.front()["n"], cap);  // lines 0 .. cap - 1 went
    EXPECT_EQ(lines[cap - 2]["n"], 2 * cap - 2);
    EXPECT_EQ(lines.back()["args"][0], "the call that fills it");

    // Appends go on from the trimmed record.
    Send("after the trim");
    lines = ReadRecord();
    ASSERT_EQ(lines.size(), cap + 1);
    EXPECT_EQ(lines.back()["args"][0], "after the trim");
}

TEST_F(KitRecord, ALineCutShortIsDroppedBeforeTheNextCall) {
    WriteRecord("{\"earlier\":1}\n{\"call\":\"SendEvent\",\"fra");
    Send("next");
    const auto lines = ReadRecord();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["earlier"], 1);
    EXPECT_EQ(lines[1]["args"][0], "next");
}

// New calls after garbage would read as part of it: the record is kept aside and begun anew.
TEST_F(KitRecord, ADamagedRecordIsKeptAsideBeforeNewCalls) {
    for (const char* damaged : {"\x7f\x45\x4c\x46 binary\n\x01\x02\n", "{\"ok\":1}\nnot json\n", "[1,2]\n"}) {
        TempFolder game;  // a folder of its own: its record is measured afresh
        const std::string path = game.File(VelmoraJava::EVENTS_FILE);
        std::ofstream(path, std::ios::binary) << damaged;
        Send("next");
        std::ifstream now(path, std::ios::binary), kept(path + ".unreadable", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(now)), std::istreambuf_iterator<char>());
        EXPECT_EQ(nlohmann::json::parse(text)["args"][0], "next") << damaged;
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), damaged);
    }
}

}  // namespace
