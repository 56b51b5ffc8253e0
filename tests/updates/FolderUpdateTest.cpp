// A folder install updated for real: the feed served on 127.0.0.1, the archive of a whole tree signed by
// the test's key, the tree swapped in whole (at once or at the next quit) with the old one kept
// beside it until the new program confirms its start; hostile tree archives refused with nothing
// written outside the staging folder; and the way back when the new program does not start.
#include "LoopbackUpdater.h"
#include "RunningVorn.h"

#include "updates/DuziFolderRelaunch.h"
#include "updates/DuziLaunchVersion.h"
#include "updates/DuziUpdateArchive.h"
#include "updates/DuziUpdateTreeArchive.h"

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace vorn {
namespace {

using Kind = DuziUpdateState::Kind;
using Type = ArchiveEntry::Type;

std::string folderStamp(const std::string& build, const std::string& kind = "folder", const std::string& id = identifier)
{
    return R"({"identifier": ")" + id + R"(", "version": ")" + build + R"(", "shortVersion": "1.3.0", "installKind": ")" + kind
        + R"(", "feedAddress": "https://example.invalid/feed.xml", "publicKey": "key"})";
}

void writeFile(const std::filesystem::path& file, const std::string& text, bool executable = false)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    if (executable) std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

// An installed folder: bin/vorn, the stamp, and one file only this build has.
void makeInstalledTree(const std::filesystem::path& root, const std::string& program, const std::string& build, const std::string& own)
{
    writeFile(root / "bin/vorn", program, true);
    writeFile(root / buildStampPath, folderStamp(build));
    writeFile(root / "share/vorn" / own, own);
}

std::string treeArchive(const std::string& build = "51", const std::string& kind = "folder")
{
    return test::makeTarGz({{"vorn/", "", Type::directory},
                            {"vorn/bin/vorn", newProgram},
                            {"vorn/share/vorn/build.json", folderStamp(build, kind)},
                            {"vorn/share/vorn/ReleaseNotes/1.3.0.md", "# 1.3.0\n- Faster\n"},
                            {"vorn/share/vorn/new-only", "new-only"}});
}

TEST(FolderUpdate, SwapsTheWholeTreeAtOnceOrAtTheNextQuit)
{
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "at once" : "at the next quit");
        Loopback l;
        const std::filesystem::path root = l.folder.path() / "opt/vorn";
        makeInstalledTree(root, oldProgram, "50", "old-only");
        l.bundle.installKind = DuziInstallKind::folder;
        l.bundle.installRoot = root.string();
        l.bundle.path = (root / "bin/vorn").string();
        l.offer(treeArchive());
        l.checkAndAccept();
        ASSERT_EQ(l.kind(), Kind::ready) << l.updater->state.value().text << " / " << l.updater->state.value().detail.value_or("");
        EXPECT_EQ(readFile(root / "bin/vorn"), oldProgram); // nothing replaced before the user says so

        if (atOnce) {
            l.updater->installAndRelaunch();
            ASSERT_TRUE(l.waitFor([&] { return !l.relaunched.empty(); }));
            EXPECT_EQ(l.relaunched[0], root / "bin/vorn");
            // The old tree waits beside the install, whole, for the way back.
            const auto replaced = l.framework->replacedTree();
            ASSERT_TRUE(replaced);
            EXPECT_EQ(replaced->staging.parent_path(), root.parent_path());
            EXPECT_EQ(readFile(replaced->tree / "bin/vorn"), oldProgram);
            EXPECT_TRUE(std::filesystem::exists(replaced->tree / "share/vorn/old-only"));
        } else {
            l.updater->installOnQuit();
            EXPECT_TRUE(l.framework->installPendingOnQuit());
            EXPECT_FALSE(l.framework->replacedTree());
            EXPECT_FALSE(l.stagingLeft());
            EXPECT_FALSE(std::filesystem::exists(l.folder.path() / "opt" / ".vorn-update-"));
        }
        // The install is the new build alone: its files, none of the old one's.
        EXPECT_EQ(readFile(root / "bin/vorn"), newProgram);
        EXPECT_TRUE(std::filesystem::exists(root / "share/vorn/new-only"));
        EXPECT_FALSE(std::filesystem::exists(root / "share/vorn/old-only"));
        EXPECT_NE(readFile(root / buildStampPath).find("\"51\""), std::string::npos);
        EXPECT_EQ(l.defaults.string(DuziLaunchKeys::updaterInstalledBuild), "51");
    }
}

TEST(FolderUpdate, RefusesAnArchiveOfAnotherKindOrBuild)
{
    struct Case {
        const char* name;
        std::string archive;
        std::string detail;
    };
    const Case cases[] = {
        {"a single program file", goodArchive(), "outside its top folder"},
        {"a package tree", treeArchive("51", "package"), "not a folder install"},
        {"another build than offered", treeArchive("52"), "not the offered build"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loopback l;
        const std::filesystem::path root = l.folder.path() / "opt/vorn";
        makeInstalledTree(root, oldProgram, "50", "old-only");
        l.bundle.installKind = DuziInstallKind::folder;
        l.bundle.installRoot = root.string();
        l.bundle.path = (root / "bin/vorn").string();
        l.offer(c.archive);
        l.checkAndAccept();
        ASSERT_EQ(l.kind(), Kind::failed);
        EXPECT_NE(l.updater->state.value().detail.value_or("").find(c.detail), std::string::npos) << l.updater->state.value().detail.value_or("");
        EXPECT_EQ(readFile(root / "bin/vorn"), oldProgram);
        EXPECT_TRUE(std::filesystem::exists(root / "share/vorn/old-only"));
        EXPECT_FALSE(l.stagingLeft());
        for (const auto& entry : std::filesystem::directory_iterator(root.parent_path()))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".vorn-update-")) << entry.path();
    }
}

TEST(FolderUpdateArchive, RefusesAnythingButPlainFilesAndFoldersUnderItsTopFolder)
{
    const std::string stamp = folderStamp("51");
    const ArchiveEntry program{"vorn/bin/vorn", newProgram};
    const ArchiveEntry stampEntry{"vorn/share/vorn/build.json", stamp};
    struct Case {
        const char* name;
        std::vector<ArchiveEntry> entries;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"a link", {program, stampEntry, {"vorn/share/link", "", Type::symlink, "/etc/passwd"}}, "other than plain files"},
        {"a hard link", {program, stampEntry, {"vorn/share/hard", "", Type::hardlink, "vorn/bin/vorn"}}, "hard link"},
        {"a FIFO", {program, stampEntry, {"vorn/share/pipe", "", Type::fifo}}, "other than plain files"},
        {"a climb out", {program, stampEntry, {"vorn/../escaped", "x"}}, "outside its top folder"},
        {"an absolute path", {program, stampEntry, {"/tmp/escaped", "x"}}, "outside its top folder"},
        {"another top folder", {program, stampEntry, {"other/escaped", "x"}}, "outside its top folder"},
        {"no program", {stampEntry}, "no program"},
        {"no stamp", {program}, "build stamp"},
        {"a stamp that is not JSON", {program, {"vorn/share/vorn/build.json", "{"}}, "build stamp"},
        {"a file twice", {program, program, stampEntry}, "could not be unpacked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const std::filesystem::path staging = folder.path() / "staging";
        std::filesystem::create_directory(staging);
        const std::string bytes = test::makeTarGz(c.entries);
        const auto outcome = DuziUpdateTreeArchive::unpackBytes(bytes.data(), bytes.size(), staging);
        ASSERT_TRUE(std::holds_alternative<DuziUpdateError>(outcome));
        EXPECT_NE(std::get<DuziUpdateError>(outcome).description.find(c.reason), std::string::npos)
            << std::get<DuziUpdateError>(outcome).description;
        // Nothing was written beside the staging folder.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) EXPECT_EQ(entry.path(), staging);
        EXPECT_FALSE(std::filesystem::exists("/tmp/escaped"));
    }

    test::TempFolder folder;
    const std::string bytes = treeArchive();
    const auto good = DuziUpdateTreeArchive::unpackBytes(bytes.data(), bytes.size(), folder.path());
    ASSERT_TRUE(std::holds_alternative<DuziUnpackedTree>(good)) << std::get<DuziUpdateError>(good).description;
    const DuziUnpackedTree& tree = std::get<DuziUnpackedTree>(good);
    EXPECT_EQ(tree.root, folder.path() / "vorn");
    EXPECT_EQ((std::vector<std::string>{tree.identifier, tree.version, tree.shortVersion}),
              (std::vector<std::string>{identifier, "51", "1.3.0"}));
    EXPECT_EQ(readFile(tree.root / "bin/vorn"), newProgram);
}

// libarchive is loaded at the first unpacking; a system without it refuses the archive as unreadable,
// with the reason, and writes nothing.
TEST(UpdateArchiveLibrary, MissingLibraryRefusesTheArchive)
{
    const std::string single = goodArchive(), tree = treeArchive();
    const char* missing = "libvorn-missing.so.0";
    struct Case {
        const char* name;
        std::function<std::optional<DuziUpdateError>(const std::filesystem::path&, const std::string&)> unpack;
    };
    const auto refusal = [](const auto& outcome) -> std::optional<DuziUpdateError> {
        if (const auto* error = std::get_if<DuziUpdateError>(&outcome)) return *error;
        return std::nullopt;
    };
    const Case cases[] = {
        {"program file from bytes", [&](const std::filesystem::path& staging, const std::string& library) {
             return refusal(DuziUpdateArchive::unpackBytes(single.data(), single.size(), staging, library));
         }},
        {"program file from a file", [&](const std::filesystem::path& staging, const std::string& library) {
             const std::filesystem::path file = staging.parent_path() / "update.tar.gz";
             std::ofstream(file, std::ios::binary) << single;
             return refusal(DuziUpdateArchive::unpack(file, staging, library));
         }},
        {"folder tree", [&](const std::filesystem::path& staging, const std::string& library) {
             return refusal(DuziUpdateTreeArchive::unpackBytes(tree.data(), tree.size(), staging, library));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const std::filesystem::path staging = folder.path() / "staging";
        std::filesystem::create_directory(staging);
        const auto refused = c.unpack(staging, missing);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->code, DuziUpdateError::unpackFailed);
        EXPECT_NE(refused->description.find(std::string(missing) + " could not be loaded"), std::string::npos) << refused->description;
        EXPECT_TRUE(std::filesystem::is_empty(staging));
        // The same archive with the library there unpacks.
        std::filesystem::remove_all(staging);
        std::filesystem::create_directory(staging);
        EXPECT_FALSE(c.unpack(staging, duziArchiveLibraryName));
    }
}

// The relaunch in a child process, as the program does it after its quit: the new tree is in place,
// the old one lies in a staging folder beside it. The programs are shell scripts that leave marks.
struct Relaunch {
    test::TempFolder folder;
    std::filesystem::path root, staging, marks;

    explicit Relaunch(const std::string& newBody)
    {
        root = folder.path() / "vorn";
        staging = folder.path() / ".vorn-update-test";
        marks = folder.path() / "marks";
        // bash: the pipe's descriptor may have more than one digit, which sh cannot redirect to.
        makeInstalledTree(root, "#!/bin/bash\n" + newBody + "\n", "51", "new-only");
        makeInstalledTree(staging / "unpacked/vorn",
                          "#!/bin/sh\necho old \"$@\" \"replaced=$VORN_UPDATE_REPLACED\" \"confirm=$VORN_UPDATE_CONFIRM_FD\" >> '"
                              + marks.string() + "'\n",
                          "50", "old-only");
    }
    void run()
    {
        const pid_t child = ::fork();
        if (child == 0) {
            std::string program = (root / "bin/vorn").string(), argument = "--login";
            char* argv[] = {program.data(), argument.data(), nullptr};
            DuziFolderRelaunch::execWithWayBack(root / "bin/vorn", root, DuziReplacedTree{staging / "unpacked/vorn", staging}, argv);
            ::_exit(99);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    std::string marked() const { return readFile(marks); }
};

TEST(FolderRelaunch, AnUnconfirmedStartPutsTheOldTreeBackAndStartsIt)
{
    // The new program ends before it confirms, as one that cannot start.
    Relaunch r("exit 3");
    r.run();
    // The old program is told of the staging folder (holding the failed tree now), and of no pipe.
    const std::string expected = "old --login replaced=" + r.staging.string() + " confirm=\n";
    ASSERT_TRUE(test::waitFor([&] { return r.marked() == expected; }, std::chrono::seconds(20))) << r.marked();
    EXPECT_TRUE(std::filesystem::exists(r.root / "share/vorn/old-only"));
    EXPECT_TRUE(std::filesystem::exists(r.staging / "unpacked/vorn/share/vorn/new-only"));
    // What the old program does once it runs again: the failed tree's staging folder goes, the install stays.
    ::setenv(DuziFolderRelaunch::replacedVariable, r.staging.c_str(), 1);
    DuziFolderRelaunch::confirmStarted(r.root);
    EXPECT_FALSE(std::filesystem::exists(r.staging));
    EXPECT_TRUE(std::filesystem::exists(r.root / "share/vorn/old-only"));
}

TEST(FolderRelaunch, AConfirmedStartKeepsTheNewTreeAndRemovesTheOld)
{
    // The new program confirms as the real one does once it runs, then keeps running a while.
    Relaunch r("printf ok >&$VORN_UPDATE_CONFIRM_FD; echo \"new $VORN_UPDATE_REPLACED\" >> \"$0.marks\"; sleep 1");
    r.run();
    const std::filesystem::path newMarks = r.root / "bin/vorn.marks";
    ASSERT_TRUE(test::waitFor([&] { return !readFile(newMarks).empty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(readFile(newMarks), "new " + r.staging.string() + "\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(r.marked(), ""); // the old program never started
    EXPECT_TRUE(std::filesystem::exists(r.root / "share/vorn/new-only"));

    // What the new program does once started: only the updater's staging folder beside it goes.
    struct Case {
        std::filesystem::path named;
        bool removed;
    };
    test::TempFolder elsewhere;
    const Case cases[] = {{elsewhere.path(), false}, {r.staging, true}};
    for (const Case& c : cases) {
        ::setenv(DuziFolderRelaunch::replacedVariable, c.named.c_str(), 1);
        DuziFolderRelaunch::confirmStarted(r.root);
        EXPECT_EQ(!std::filesystem::exists(c.named), c.removed) << c.named;
        EXPECT_EQ(std::getenv(DuziFolderRelaunch::replacedVariable), nullptr);
    }
}

} // namespace
} // namespace vorn
