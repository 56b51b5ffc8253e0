// The desktop's default apps over small XDG trees written to a temporary folder.
#include "TemporaryFolder.h"
#include "platform/linux/XdgDefaultApps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace vorn {
namespace {

namespace fs = std::filesystem;

// An XDG layout under a temporary root. Every folder in folders points inside it, so the apps and
// lists of the machine running the tests do not affect the results. Tests write entries and lists
// first and then look them up through folders.
struct Tree {
    testing::TemporaryFolder root;
    XdgFolders folders;

    Tree()
    {
        // Only paths are set here. The folders appear when write needs them, so lookups also meet
        // folders that do not exist.
        folders.configHome = root.path() / "config";
        folders.configDirs = {root.path() / "etc-xdg"};
        folders.dataHome = root.path() / "local";
        folders.dataDirs = {root.path() / "usr-local", root.path() / "usr"};
        folders.programFolders = {root.path() / "bin"};
    }
    // Creates missing parent folders and replaces a file that is already there.
    void write(const fs::path& relative, const std::string& text) const
    {
        const fs::path path = root.path() / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // The id doubles as the Name, so the name a lookup returns tells which entry was chosen. The
    // localized name is there to show that it does not displace the plain one. The extra lines
    // come last and so still belong to the [Desktop Entry] group.
    void app(const std::string& folder, const std::string& id, const std::string& extra) const
    {
        write(folder + "/applications/" + id + ".desktop",
              "[Desktop Entry]\nType=Application\nName=" + id + "\nName[de]=Lokal\nExec=" + id + " %u\n" + extra);
    }
    // The file needs its execute bits to count as an installed program for TryExec, and write
    // alone does not set them.
    void program(const std::string& name) const
    {
        write("bin/" + name, "#!/bin/sh\n");
        ::chmod((root.path() / "bin" / name).c_str(), 0755);
    }
    // Builds a new XdgDefaultApps on each call, so files and desktops set just before are taken
    // into account. No handler becomes "-", which lets the table compare plain strings.
    std::string handler(const std::string& type) const
    {
        const auto app = XdgDefaultApps(folders).handlerFor(type);
        return app ? app->name : "-";
    }
};

TEST(XdgDefaultApps, DefaultHandlerFollowsPrecedenceAndSkipsEntriesThatCannotShowHere)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files; // relative path, text
        std::vector<std::string> desktops;
        std::string expected; // entry name, "-" for none
    };
    // Ends at the equals sign, so each case appends its own list of ids.
    const std::string browsers = "[Default Applications]\nx-scheme-handler/https=";
    const std::vector<Case> cases = {
        {"user list wins over the system list",
         {{"config/mimeapps.list", browsers + "b.desktop\n"}, {"etc-xdg/mimeapps.list", browsers + "a.desktop\n"}},
         {},
         "b"},
        {"a desktop's own list wins in the same folder",
         {{"config/mimeapps.list", browsers + "a.desktop\n"}, {"config/gnome-mimeapps.list", browsers + "b.desktop\n"}},
         {"GNOME"},
         "b"},
        {"another desktop's list is ignored",
         {{"config/mimeapps.list", browsers + "a.desktop\n"}, {"config/kde-mimeapps.list", browsers + "b.desktop\n"}},
         {"GNOME"},
         "a"},
        {"data-folder lists count below config ones",
         {{"usr/applications/mimeapps.list", browsers + "a.desktop\n"}, {"etc-xdg/mimeapps.list", browsers + "b.desktop\n"}},
         {},
         "b"},
        {"an uninstalled default falls through to the next id in the list",
         {{"config/mimeapps.list", browsers + "gone.desktop;a.desktop;\n"}},
         {},
         "a"},
        {"a hidden default falls through to the next list",
         {{"config/mimeapps.list", browsers + "hidden.desktop\n"}, {"etc-xdg/mimeapps.list", browsers + "b.desktop\n"}},
         {},
         "b"},
        {"NoDisplay, OnlyShowIn elsewhere, NotShowIn here and a missing TryExec are skipped",
         {{"config/mimeapps.list",
           browsers + "nodisplay.desktop;kdeonly.desktop;notgnome.desktop;tryexec-missing.desktop;c.desktop\n"}},
         {"GNOME"},
         "c"},
        {"OnlyShowIn naming the current desktop and a present TryExec are used",
         {{"config/mimeapps.list", browsers + "gnomeonly.desktop;tryexec-present.desktop\n"}},
         {"ubuntu", "GNOME"},
         "gnomeonly"},
        {"without any list, an entry declaring the type is found",
         {},
         {},
         "declares"},
        {"an added association comes before entries that merely declare the type",
         {{"config/mimeapps.list", "[Added Associations]\nx-scheme-handler/https=c.desktop;\n"}},
         {},
         "c"},
        {"a removed association is not used as a fallback",
         {{"config/mimeapps.list", "[Removed Associations]\nx-scheme-handler/https=declares.desktop;\n"}},
         {},
         "-"},
    };
    // Every case gets a new tree with the same installed entries; only the list files and the
    // current desktops differ. An id such as gone.desktop, which is not written here, stands for
    // an uninstalled app.
    for (const auto& c : cases) {
        Tree tree;
        tree.app("usr", "a", "");
        tree.app("usr", "b", "");
        tree.app("usr", "c", "");
        tree.app("usr", "hidden", "Hidden=true\n");
        tree.app("usr", "nodisplay", "NoDisplay=true\n");
        tree.app("usr", "kdeonly", "OnlyShowIn=KDE;\n");
        tree.app("usr", "gnomeonly", "OnlyShowIn=KDE;GNOME;\n");
        tree.app("usr", "notgnome", "NotShowIn=GNOME;\n");
        // No file of this name is put in the bin folder, so the entry has to be skipped.
        tree.app("usr", "tryexec-missing", "TryExec=no-such-program\n");
        tree.app("usr", "tryexec-present", "TryExec=present-program\n");
        tree.program("present-program");
        // The only entry that declares the type. It is therefore the answer when no list names a
        // handler, and once its association is removed nothing is left and the answer is "-".
        tree.app("usr", "declares", "MimeType=text/html;x-scheme-handler/https;\n");
        for (const auto& [path, text] : c.files) tree.write(path, text);
        tree.folders.desktops = c.desktops;
        EXPECT_EQ(tree.handler("x-scheme-handler/https"), c.expected) << c.what;
    }
}

TEST(XdgDefaultApps, UserEntryOfTheSameIdReplacesTheSystemOneAndSubfoldersJoinWithDashes)
{
    Tree tree;
    tree.app("usr", "browser", "");
    // local is the user's data folder and ranks above usr. The hidden entry masks the system one
    // of the same id, so the lookup gives "-" instead of falling back to the visible copy.
    tree.app("local", "browser", "Hidden=true\n"); // the user removed it from the menu
    // The id is made from the path below applications with slashes turned into dashes:
    // org/example-files.desktop becomes org-example-files.desktop, the id used in the list below.
    tree.write("usr/applications/org/example-files.desktop",
               "[Desktop Entry]\nType=Application\nName=Files\nExec=files\n");
    tree.write("config/mimeapps.list",
               "[Default Applications]\nx-scheme-handler/https=browser.desktop\ninode/directory=org-example-files.desktop\n");
    EXPECT_EQ(tree.handler("x-scheme-handler/https"), "-");
    const auto files = XdgDefaultApps(tree.folders).defaultApp(AppPurpose::fileManager);
    ASSERT_TRUE(files);
    EXPECT_EQ(files->name, "Files");
    // The entry path stays the real file path, with the subfolder, and not the dashed id.
    EXPECT_EQ(files->entryPath, (tree.root.path() / "usr/applications/org/example-files.desktop").string());
}

TEST(XdgDefaultApps, PurposesWithoutATypeUseCategoriesThenWellKnownSettingsApps)
{
    Tree tree;
    // Shares its categories with chat, so a lookup that ignored NoDisplay could pick it.
    tree.app("usr", "chat-hidden", "Categories=Network;InstantMessaging;\nNoDisplay=true\n");
    tree.app("usr", "chat", "Categories=Network;InstantMessaging;\n");
    tree.app("usr", "panel", "Categories=Settings;\n"); // not the desktop's own settings
    // Has no category at all and can only be found by its well-known id.
    tree.app("usr", "xfce4-settings-manager", "");
    XdgDefaultApps apps(tree.folders);
    EXPECT_EQ(apps.defaultApp(AppPurpose::chat)->name, "chat");
    // The Settings category alone does not qualify panel, so the search moves on to the well-known
    // ids.
    EXPECT_EQ(apps.defaultApp(AppPurpose::settings)->name, "xfce4-settings-manager");
    // No entry handles mail, which gives nullopt and not some unrelated app.
    EXPECT_EQ(apps.defaultApp(AppPurpose::mail), std::nullopt);

    // With DesktopSettings among its categories, this entry wins over the well-known id, although
    // xfce4-settings-manager is still installed.
    tree.app("usr", "desktop-settings", "Categories=GTK;Settings;DesktopSettings;\n");
    EXPECT_EQ(XdgDefaultApps(tree.folders).defaultApp(AppPurpose::settings)->name, "desktop-settings");
}

TEST(XdgDefaultApps, MalformedAndOversizedFilesAreSkipped)
{
    Tree tree;
    // Each of the four files declares text/plain and has one defect: keys outside any group, no
    // Exec, a type other than Application, or too many bytes. If one were accepted, the lookup
    // would answer "x" or "huge".
    tree.write("usr/applications/noheader.desktop", "Type=Application\nName=x\nExec=x\nMimeType=text/plain;\n");
    tree.write("usr/applications/noexec.desktop", "[Desktop Entry]\nType=Application\nName=x\nMimeType=text/plain;\n");
    tree.write("usr/applications/link.desktop", "[Desktop Entry]\nType=Link\nName=x\nExec=x\nMimeType=text/plain;\n");
    // Well formed apart from its size: the comment alone holds maxFileBytes characters, so
    // together with the keys before it the file is over the limit.
    tree.write("usr/applications/huge.desktop", "[Desktop Entry]\nType=Application\nName=huge\nExec=x\nMimeType=text/plain;\n#"
                                                    + std::string(XdgDefaultApps::maxFileBytes, 'x') + "\n");
    // The list itself is malformed too, with empty ids and a bare ".desktop". It also names
    // noheader outright, so a broken entry is refused as a listed default as well as when found by
    // its declared type.
    tree.write("config/mimeapps.list", "[Default Applications]\ntext/plain=;;.desktop;noheader.desktop\n");
    EXPECT_EQ(tree.handler("text/plain"), "-");
}

} // namespace
} // namespace vorn
