/*
 * Imitates a disk that fills up under SQLite by standing in front of the default VFS. The
 * constructor copies that VFS, swaps in its own functions and registers the copy as default;
 * open() then pairs each file with a real one, and the method table passes calls on to it unless
 * `full` refuses them. Close every connection opened through it before the object goes, because
 * SQLite keeps a pointer to the VFS.
 */
#pragma once
#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace engine::test {

/// While an object of this class lives, every SQLite file opened in this process goes through a
/// VFS that forwards to the usual one, except that, while `full` is true, writes and growth of the
/// shared-memory index fail as on a full disk. It is installed as the default VFS, so the store
/// under test uses it without knowing. One at a time.
class FullDiskVfs {
public:
    FullDiskVfs() {
        base_ = sqlite3_vfs_find(nullptr);
        if (!base_) throw std::runtime_error("no default SQLite VFS");
        // Starting from a copy keeps the version, the path limit and the functions not replaced
        // below.
        vfs_ = *base_;
        vfs_.zName = "kelvora-full-disk";
        // SQLite allocates this many bytes for each file, so it must cover the wrapper and the
        // real file behind it: 16 and 120 bytes would make 136.
        vfs_.szOsFile = int(sizeof(File)) + base_->szOsFile;
        vfs_.pAppData = nullptr;
        vfs_.xOpen = &FullDiskVfs::open;
        // The usual VFS gets its own pointer here, not the wrapper's, since its functions may look
        // up their data through it.
        vfs_.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) { return base_->xDelete(base_, name, syncDir); };
        vfs_.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
            return base_->xAccess(base_, name, flags, out);
        };
        vfs_.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) {
            return base_->xFullPathname(base_, name, n, out);
        };
        if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK) throw std::runtime_error("cannot register the VFS");
    }
    ~FullDiskVfs() {
        sqlite3_vfs_unregister(&vfs_);
        // Registering it again with 1 makes it the default once more. `full` is reset as well,
        // because a static outlives the object and would leak into the next test.
        sqlite3_vfs_register(base_, 1);
        full = false;
    }
    // SQLite holds the address of vfs_ while it is registered, so the object must stay where it
    // was built.
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    // Static because SQLite's callbacks are plain function pointers and can't capture an object.
    // It can be switched while files are open and counts from the next call.
    static inline bool full = false;

private:
    struct File {
        // Must stay the first member: SQLite passes a pointer to it, which is cast back to File.
        sqlite3_file self;
        sqlite3_file* real; ///< the usual VFS's file, stored right after this struct
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        std::memset(f->real, 0, std::size_t(base_->szOsFile));
        const int rc = base_->xOpen(base_, name, f->real, flags, outFlags);
        // A null table tells SQLite that the file isn't open, so it won't call xClose on it.
        f->self.pMethods = rc == SQLITE_OK && f->real->pMethods ? &methodsFor(f->real->pMethods) : nullptr;
        return rc;
    }

    // Of the copied table only iVersion survives, which tells SQLite which methods exist. The
    // functions are all replaced by ones that find the real file's own table at each call.
    static const sqlite3_io_methods& methodsFor(const sqlite3_io_methods* realMethods) {
        static sqlite3_io_methods m;
        m = *realMethods;
        m.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
        m.xRead = [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
            return real(f)->pMethods->xRead(real(f), out, n, at);
        };
        m.xWrite = [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
            // Refused before the real file is touched, so its contents stay as they were. Reads,
            // syncs and truncation still work, as they can on a full disk.
            return full ? SQLITE_FULL : real(f)->pMethods->xWrite(real(f), in, n, at);
        };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); };
        m.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); };
        m.xLock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); };
        m.xUnlock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        m.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
        m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            // Without `extend` SQLite only asks for index pages that already exist, which needs no
            // new space.
            if (full && extend) return SQLITE_FULL;
            return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
        };
        m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); };
        m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            return real(f)->pMethods->xFetch(real(f), at, n, out);
        };
        m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); };
        return m;
    }

    static inline sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
};

} // namespace engine::test
