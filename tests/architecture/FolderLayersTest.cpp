// The folders of src/engine and src/game are layers: a file may include its own folder and the
// layers beneath it, never one above. The test reads every #include, so a new arrow running
// back up fails here with the file that draws it, and the message prints the whole folder graph.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first. Folders on one rank must not include each other.
const std::vector<std::vector<std::string>> kRanks = {
    {"engine/core"},
    {"engine/audio", "engine/physics", "engine/tween"},
    {"engine/input"},
    {"engine/render/ui"},
    {"engine/render"},
    {"engine/window"},  // the SDL events and the menu focus, which join render and input
    {"game/hubs", "game/content", "game"},
    {"game/pucks"},
    {"game/field"},
    {"game/level"},
    {"game/launch"},
    {"game/bot"},
};

// Arrows that run up today, each one named, to be inverted; nothing may join them.
const std::set<std::pair<std::string, std::string>> kKnownUpward = {
};

int RankOf(const std::string& folder) {
  for (size_t rank = 0; rank < kRanks.size(); ++rank) {
    for (const std::string& name : kRanks[rank]) {
      if (name == folder) return static_cast<int>(rank);
    }
  }
  return -1;
}

struct Arrow {
  std::string file;    // relative to src/
  std::string target;  // included folder
};

// The quoted path of an #include line into engine/ or game/, else empty. (Parsed by hand:
// std::regex trips GCC's maybe-uninitialized warning in the sanitizer build.)
std::string IncludedPath(const std::string& line) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return "";
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return "";
  at = line.find_first_not_of(" \t", at + 7);
  if (at == std::string::npos || line[at] != '"') return "";
  const size_t end = line.find('"', at + 1);
  if (end == std::string::npos) return "";
  const std::string path = line.substr(at + 1, end - at - 1);
  return path.rfind("engine/", 0) == 0 || path.rfind("game/", 0) == 0 ? path : "";
}

std::vector<Arrow> ReadArrows(const fs::path& src) {
  std::vector<Arrow> arrows;
  for (const char* top : {"engine", "game"}) {
    for (const auto& entry : fs::recursive_directory_iterator(src / top)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(entry.path());
      std::string line;
      while (std::getline(in, line)) {
        const std::string path = IncludedPath(line);
        if (!path.empty()) {
          arrows.push_back({fs::relative(entry.path(), src).generic_string(),
                            fs::path(path).parent_path().generic_string()});
        }
      }
    }
  }
  return arrows;
}

std::string FolderOf(const std::string& file) {
  return fs::path(file).parent_path().generic_string();
}

TEST(FolderLayers, ReadsOnlyQuotedIncludesOfEngineAndGame) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"#include \"engine/core/Log.h\"", "engine/core/Log.h"},
      {"  #  include   \"game/hubs/Keys.h\"  // why", "game/hubs/Keys.h"},
      {"#include <engine/core/Log.h>", ""},
      {"// #include \"engine/core/Log.h\"", ""},
      {"#include \"platform/Net.h\"", ""},
      {"#included \"engine/core/Log.h\"", ""},
  };
  for (const auto& [line, path] : cases) EXPECT_EQ(IncludedPath(line), path) << line;
}

TEST(FolderLayers, EveryArrowPointsDown) {
  const fs::path src = fs::path(PUCKMERGE_SOURCE_TREE) / "src";
  const std::vector<Arrow> arrows = ReadArrows(src);
  ASSERT_GT(arrows.size(), 100u) << "no includes found under " << src;

  std::map<std::pair<std::string, std::string>, int> graph;
  std::vector<std::string> wrong;
  std::set<std::pair<std::string, std::string>> stillUpward;
  for (const Arrow& arrow : arrows) {
    const std::string from = FolderOf(arrow.file);
    if (from == arrow.target) continue;
    ++graph[{from, arrow.target}];
    const int fromRank = RankOf(from);
    const int toRank = RankOf(arrow.target);
    if (fromRank < 0 || toRank < 0) {
      wrong.push_back(arrow.file + " -> " + arrow.target + " (a folder without a rank)");
    } else if (toRank >= fromRank) {
      if (kKnownUpward.count({arrow.file, arrow.target})) {
        stillUpward.insert({arrow.file, arrow.target});
      } else {
        wrong.push_back(arrow.file + " -> " + arrow.target);
      }
    }
  }

  std::ostringstream drawing;
  for (const auto& [edge, count] : graph) {
    drawing << "  " << edge.first << " -> " << edge.second << " (" << count << ")\n";
  }
  for (const std::string& arrow : wrong) ADD_FAILURE() << "runs up: " << arrow;
  for (const auto& known : kKnownUpward) {
    EXPECT_TRUE(stillUpward.count(known))
        << known.first << " -> " << known.second << " no longer runs up: take it off the list";
  }
  if (!wrong.empty()) ADD_FAILURE() << "folder graph:\n" << drawing.str();
}

}  // namespace
