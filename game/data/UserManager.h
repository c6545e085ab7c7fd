// UserManager: loads the user record from the preference store when the scene starts, announces
// it ("updateLocalStorageUser"), and writes the whole record back whenever asked to.
#pragma once

#include "game/app/Element.h"
#include "game/data/JsonObjectWriter.h"

namespace game {

class UserManager : public Element {
public:
    /// False until the first load has run (whether or not a record was stored or readable).
    bool IsLoaded() const { return _isLoaded; }

    /// Loads, then saves: a first launch stores the initial record at once.
    void Start() override;

    /// Reads the stored record text into User.Data. No text (or an empty one) leaves the record as
    /// it is. A record stored as another type than a string is read from its text all the same. A
    /// text that cannot be read is logged with its key and the parser's position and the record
    /// left as it is. Whenever the text was not read exactly as written (unreadable, a member
    /// reset, skipped or clamped, a row of another type), it is kept under the backup key
    /// (UserStorage::BACKUP_KEY) before anything is written, and the log names the members. In
    /// every case marks the record loaded and broadcasts GameEvent::UPDATE_LOCAL_STORAGE_USER.
    void LoadDataFromLocalStorage();
    /// Writes User.Data as JSON under the record's key, at once. The text is built in storage
    /// kept from the last save, so a save (at the end of every play) allocates nothing.
    void SaveDataToLocalStorage();

private:
    bool _isLoaded = false;
    JsonObjectWriter _recordWriter;
};

}  // namespace game
