// The install tree as a player's package manager lays it out: the installed program plays from
// any folder with its own assets, writes nothing into the tree, and the desktop files validate.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "RunProgram.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"
#include "engine/render/Screenshot.h"

namespace {

namespace fs = std::filesystem;

// The desktop entry, the metainfo and the icons are all installed under this name.
constexpr const char* APP_ID = "net.puckmerge.game";
// Runs without a display or a chosen assets folder, as from a desktop menu with neither.
constexpr const char* CLEAN_ENV = "env -u PUCKMERGE_ASSETS -u DISPLAY -u WAYLAND_DISPLAY ";

// Makes one shell word of a path, spaces included. The text must hold no single quote itself, as
// that would end the word.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Installs the build tree into a fresh prefix before each test. The prefix lies inside the
// fixture's temporary folder and so is removed together with it.
class InstallTree : public ::testing::Test {
protected:
    void SetUp() override {
        prefix = dir.File("prefix");
        const ProgramResult r = RunProgram(std::string(PUCKMERGE_CMAKE_COMMAND) + " --install " +
                                           Quote(PUCKMERGE_BUILD_TREE) + " --prefix " + Quote(prefix));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with half
        // an install tree.
        ASSERT_EQ(r.status, 0) << r.output;
    }

    // Every file of the tree with its size and modification time.
    std::map<std::string, std::string> Snapshot() const {
        // Two snapshots are equal only if no path was added, removed, resized or rewritten.
        // Folders are entered as "dir" without a time, so a new empty folder still shows as a new
        // key.
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(prefix))
            files[e.path().string()] = e.is_regular_file()
                                           ? std::to_string(e.file_size()) + "@" +
                                                 std::to_string(e.last_write_time().time_since_epoch().count())
                                           : "dir";
        return files;
    }

    TempFolder dir;
    std::string prefix;
};

// Width and height from a PNG's header, or {0, 0} when it is not one.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
    const auto bytes = Engine::ReadWholeFile(path).value_or("");
    // The 24 bytes are the signature (8), the first chunk's length (4), its type IHDR (4), then
    // width at 16 and height at 20. The length check comes first so that the later reads stay in
    // range.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto word = [&bytes](size_t at) {
        uint32_t v = 0;
        // The header stores the high byte first: 0, 0, 2, 0 gives 512. Without the unsigned cast a
        // byte of 0x80 or more could be extended with its sign and spoil the higher bits.
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {word(16), word(20)};
}

}  // namespace

TEST_F(InstallTree, InstalledGamePlaysFromAnotherFolderWithItsOwnAssets) {
    const std::string elsewhere = dir.File("elsewhere"), data = dir.File("data");
    fs::create_directories(elsewhere);
    // Taken before the first run, so that whatever --version might write counts as well.
    const auto before = Snapshot();
    const std::string game = CLEAN_ENV + Quote(prefix + "/bin/puckmerge");
    // The program starts in an empty folder apart from its tree and its data, so a file written to
    // a relative path lands there and fails the last check.
    const std::string cd = "cd " + Quote(elsewhere) + " && ";

    ProgramResult r = RunProgram(cd + game + " --version");
    ASSERT_EQ(r.status, 0) << r.output;
    // The expected path is made canonical, so a symbolic link in the temporary folder's own path
    // does not cause a false mismatch. The newline makes sure the path ends there.
    EXPECT_NE(r.output.find("assets: " + fs::weakly_canonical(prefix + "/share/puckmerge").string() + "\n"),
              std::string::npos)
        << r.output;

    r = RunProgram(cd + game + " sim --bot --seconds 6 --data-dir " + Quote(data) + " --trace " +
                   Quote(data + "/trace.jsonl"));
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string trace = Engine::ReadWholeFile(data + "/trace.jsonl").value_or("");
    EXPECT_NE(trace.find("\"PucksControl.OnPuckLaunch\""), std::string::npos) << "the bot never shot";
    std::istringstream lines(trace);
    // Only error lines of the log are examined, and of those only the ones worded like a missing
    // file; other errors do not fail this test.
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\"kind\":\"log\"") == std::string::npos || line.find("[\"error\"]") == std::string::npos) continue;
        for (const char* sign : {"missing", "not found", "could not", "cannot"})
            EXPECT_EQ(line.find(sign), std::string::npos) << "a file of the game is missing: " << line;
    }

    EXPECT_EQ(Snapshot(), before) << "the game wrote into its install tree";
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "the game wrote into the folder it was started from";
}

TEST_F(InstallTree, CopyWithoutItsTreeSaysWhereItLookedForAssets) {
    // Outside both an install tree and its build folder the program must not fall back to the
    // source tree it was built from.
    const std::string lone = dir.File("lone");
    fs::create_directories(lone);
    // Only the program is copied, without the share folder it was installed beside.
    fs::copy_file(prefix + "/bin/puckmerge", lone + "/puckmerge");
    fs::permissions(lone + "/puckmerge", fs::perms::owner_all);
    const ProgramResult r =
        RunProgram(CLEAN_ENV + Quote(lone + "/puckmerge") + " sim --seconds 1 --data-dir " + Quote(dir.File("data")));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("assets were not found"), std::string::npos) << r.output;
    // The copy lies in "lone", so the share folder next to it would be the temporary folder's own:
    // <folder>/share/puckmerge. The message must name that path, which does not exist.
    EXPECT_NE(r.output.find(fs::weakly_canonical(dir.path()).string() + "/share/puckmerge"), std::string::npos)
        << r.output;
}

TEST_F(InstallTree, DesktopEntryMetainfoIconsAndManPageAreInPlace) {
    const std::string share = prefix + "/share";
    const std::string desktop = share + "/applications/" + APP_ID + ".desktop";
    const std::string metainfo = share + "/metainfo/" + APP_ID + ".metainfo.xml";
    ProgramResult r = RunProgram("desktop-file-validate " + Quote(desktop));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "") << "warnings count too";
    r = RunProgram("appstreamcli validate --no-net --pedantic " + Quote(metainfo));
    EXPECT_EQ(r.status, 0) << r.output;
    // Warnings are looked for in the output too, not only in the exit status.
    EXPECT_EQ(r.output.find("W:"), std::string::npos) << r.output;

    // Reading the size from the header catches a picture installed under the wrong size's folder,
    // which a mere test for existence would miss.
    for (uint32_t size : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u, 512u}) {
        const std::string edge = std::to_string(size);
        const std::string icon = share + "/icons/hicolor/" + edge + "x" + edge + "/apps/" + APP_ID + ".png";
        EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon;
    }
    EXPECT_TRUE(fs::is_regular_file(share + "/man/man6/puckmerge.6.gz"));
    EXPECT_TRUE(fs::is_regular_file(share + "/doc/puckmerge/copyright"));
}

TEST(AssetsEnvironment, RendererDrawsPicturesFromTheChosenFolder) {
    // A copy of the assets whose settings gear is a magenta square: the screenshot shows it only
    // when the renderer reads its pictures where the rest of the game reads its assets.
    TempFolder dir;
    const std::string assets = dir.File("assets");
    fs::copy(PUCKMERGE_ASSETS_DIR, assets, fs::copy_options::recursive);
    SDL_Surface* gear = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(gear, nullptr);
    SDL_FillRect(gear, nullptr, SDL_MapRGBA(gear->format, 255, 0, 255, 255));
    // WritePng gives back an empty string on success, otherwise the text that the assertion
    // prints. The copied gear is overwritten here; the assets of the source tree stay as they are.
    ASSERT_EQ(Engine::WritePng(gear, assets + "/ui/gear.png"), "");
    SDL_FreeSurface(gear);

    const std::string shot = dir.File("shot.png");
    const ProgramResult r = RunProgram("PUCKMERGE_ASSETS=" + Quote(assets) + " " + PUCKMERGE_BINARY +
                                       " sim --seconds 8 --data-dir " + Quote(dir.File("data")) + " --screenshot " +
                                       Quote(shot));
    ASSERT_EQ(r.status, 0) << r.output;
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loaded picture may have another pixel layout, such as 24 bits. After the conversion each
    // pixel is one 32-bit word, as the loop below needs.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    int magenta = 0;
    for (int y = 0; y < image->h; ++y)
        for (int x = 0; x < image->w; ++x) {
            // The pitch is in bytes and may include padding, so the row start is computed from it
            // rather than from the width. Dividing by 4 turns bytes into pixels.
            const Uint32 p = static_cast<const Uint32*>(image->pixels)[y * image->pitch / 4 + x];
            // The mask drops alpha and leaves red, green and blue to compare.
            if ((p & 0xffffff) == 0xff00ff) ++magenta;
        }
    SDL_FreeSurface(image);
    // The square has 4096 pixels in its file but may be drawn at another size, so the test asks
    // for clearly more than a few stray pixels and not for an exact count.
    EXPECT_GT(magenta, 100) << "the gear picture of " << assets << " was not drawn";
}

TEST(DebianPackage, BuildsWithDependsFromTheLibrariesAndTheProgramInUsrGames) {
    TempFolder dir;
    // The package is built into the temporary folder, so it goes away with the test and cannot be
    // mistaken for one from an earlier build.
    const ProgramResult built = RunProgram("cd " + Quote(dir.path()) + " && " + PUCKMERGE_CPACK_COMMAND +
                                           " -G DEB -B " + Quote(dir.path()) + " --config " +
                                           Quote(std::string(PUCKMERGE_BUILD_TREE) + "/CPackConfig.cmake"));
    ASSERT_EQ(built.status, 0) << built.output;
    std::string deb;
    // The package's full name carries more than the program's name, so it is found by its
    // extension; the name stays empty if no package was made.
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().extension() == ".deb") deb = e.path().string();
    ASSERT_NE(deb, "") << built.output;
    EXPECT_EQ(fs::path(deb).filename().string().rfind("puckmerge_", 0), 0u) << deb;

    const ProgramResult depends = RunProgram("dpkg-deb -f " + Quote(deb) + " Depends");
    ASSERT_EQ(depends.status, 0) << depends.output;
    for (const char* package : {"fonts-dejavu-core", "libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libbox2d2", "libcurl4",
                                "libsqlite3-0"})
        EXPECT_NE(depends.output.find(package), std::string::npos) << package << " missing from " << depends.output;

    const ProgramResult recommends = RunProgram("dpkg-deb -f " + Quote(deb) + " Recommends");
    for (const char* package : {"fonts-noto-ui-core", "fonts-noto-cjk"})
        EXPECT_NE(recommends.output.find(package), std::string::npos) << package << " missing from " << recommends.output;

    const ProgramResult files = RunProgram("dpkg-deb -c " + Quote(deb));
    ASSERT_EQ(files.status, 0) << files.output;
    // The space before and the newline after the path make it a whole entry of the listing, not
    // the beginning of a longer one.
    EXPECT_NE(files.output.find(" ./usr/games/puckmerge\n"), std::string::npos) << files.output;
    EXPECT_EQ(files.output.find(" ./usr/bin/"), std::string::npos) << "a game's program belongs in /usr/games";
    for (const char* file : {"./usr/share/puckmerge/build_settings.json", "./usr/share/applications/net.puckmerge.game.desktop",
                             "./usr/share/doc/puckmerge/copyright", "./usr/share/doc/puckmerge/changelog.gz"})
        EXPECT_NE(files.output.find(file), std::string::npos) << file;
}
