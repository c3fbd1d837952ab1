// SharedPictureFolder: where the desktop program puts a picture that the game shares, since a
// computer has no share sheet: a folder the user can find (by default the "puppyday" folder in
// the user's pictures). The picture is copied there under its own name, or with "-2", "-3"...
// before the extension when that name is taken, so nothing kept from an earlier run (whose
// pictures had the same numbers) is ever overwritten, and a copy gets its name only once it is
// whole on the disk. Owned by the DesktopHost; reads the
// installed FileSystem; main thread only.
#pragma once

#include <string>

namespace pd {

class SharedPictureFolder {
public:
    /// Copies go into `folder` (created when missing).
    explicit SharedPictureFolder(std::string folder);

    /// $XDG_PICTURES_DIR/puppyday when that is an absolute path, else ~/Pictures/puppyday;
    /// empty when there is no home directory either. Touches nothing on disk.
    static std::string defaultFolder();

    /// Copies the picture `fileName` (a bare name in the writable directory) into the folder.
    /// Returns the path written, or "" with `error` set (a name that is not bare, a picture
    /// that cannot be read, a folder that cannot be made or written).
    std::string share(const std::string& fileName, std::string& error) const;

    const std::string& folder() const { return folder_; }

private:
    /// Gives the written copy `partial` the name `fileName` or its first free "-N" name.
    std::string placeUnderFreeName(const std::string& partial, const std::string& fileName, std::string& error) const;

    std::string folder_;
};

}  // namespace pd
