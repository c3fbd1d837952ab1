/*
 * Each change to a writable file is made on the local disk first, and the page is told to save it
 * only when that succeeded, so a failed write or rename never reaches the saved copy.
 */
#include "platform/web/WebFileSystem.h"

#include <utility>

#include "platform/web/WebBrowser.h"

namespace pd {

WebFileSystem::WebFileSystem(std::string assetRoot, std::string writableDir)
    : DiskFileSystem(std::move(assetRoot), std::move(writableDir)) {}

// A name that is not a bare file name is never looked up in the page.
bool WebFileSystem::isArriving(const std::string& name) {
    return isBareFileName(name) && pd_web_asset_arriving(name.c_str()) == 1;
}

bool WebFileSystem::writeWritableAtomically(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (!DiskFileSystem::writeWritableAtomically(name, bytes)) return false;
    pd_web_persist_put(name.c_str());
    return true;
}

bool WebFileSystem::renameWritable(const std::string& from, const std::string& to) {
    if (!DiskFileSystem::renameWritable(from, to)) return false;
    pd_web_persist_rename(from.c_str(), to.c_str());
    return true;
}

}  // namespace pd
