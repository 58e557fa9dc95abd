/*
 * Keeps the learner's choices as text or bytes under string keys, either in a QSettings file or,
 * while none is open, in a map. The getters and setters go through Impl, which decides between the
 * two, so they need not know which is in use. Opening a file does not carry over what the map
 * holds, so it belongs before the first setter. Numbers and switches are checked when read,
 * because the file may have been edited by hand.
 */
#include "UserSettings.h"

#include "ReadableFile.h"

#include <QByteArray>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QVariant>

#include <cmath>
#include <cstdint>
#include <map>

namespace qvl {

namespace {

QString Key(std::string_view key) {
    // The size is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

// Larger than any settings file the program writes.
constexpr std::uint64_t SettingsFileCap = std::uint64_t{1} << 20;

// A settings file that is there but is no readable regular file (a FIFO would block the
// read) means defaults, kept in memory: it is neither read nor written.
bool SafeToUse(const QString& path) {
    try {
        // Opened for the check alone; the result is dropped. A missing file passes, since
        // QSettings can create it.
        ReadableFile::Open(path.toStdString(), SettingsFileCap);
    } catch (const ReadError& e) {
        return e.Problem() == ReadProblem::Missing;
    }
    return true;
}

} // namespace

struct UserSettings::Impl {
    std::unique_ptr<QSettings> file;
    std::map<QString, QVariant> memory; // used while no file is open

    QVariant Get(std::string_view key) const {
        if (file) {
            return file->value(Key(key));
        }
        const auto it = memory.find(Key(key));
        return it == memory.end() ? QVariant() : it->second;
    }
    void Put(std::string_view key, const QVariant& value) {
        if (file) {
            file->setValue(Key(key), value);
            // sync() writes at once and also takes in changes another process has made to the
            // file.
            file->sync();
        } else {
            memory[Key(key)] = value;
        }
    }
};

UserSettings::UserSettings() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete: unique_ptr cannot delete a type that is only declared, as
// it is in the header.
UserSettings::~UserSettings() = default;

void UserSettings::OpenDefault() {
    // Where QSettings keeps it; looked at first, as QSettings reads it when it is made.
    const QString path =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/PrjQVL/PrjQVL.conf");
    // On a refusal the store stays as it was: the map, or a file opened earlier.
    if (!SafeToUse(path)) {
        return;
    }
    impl_->file = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                              QStringLiteral("PrjQVL"), QStringLiteral("PrjQVL"));
}

void UserSettings::OpenFile(const std::string& path) {
    if (!SafeToUse(QString::fromStdString(path))) {
        return;
    }
    impl_->file = std::make_unique<QSettings>(QString::fromStdString(path), QSettings::IniFormat);
}

std::string UserSettings::FilePath() const {
    return impl_->file ? impl_->file->fileName().toStdString() : std::string();
}

// Looks for the key alone: a value that Int or Bool would reject still counts as contained.
bool UserSettings::Contains(std::string_view key) const { return impl_->Get(key).isValid(); }

bool UserSettings::Bool(std::string_view key, bool fallback) const {
    const QString text = impl_->Get(key).toString();
    // Just these two spellings count, the ones SetBool writes; "1" or "yes" gives the fallback.
    if (text == QLatin1String("true")) {
        return true;
    }
    if (text == QLatin1String("false")) {
        return false;
    }
    return fallback;
}

int UserSettings::Int(std::string_view key, int fallback, int min, int max) const {
    bool ok = false;
    const int value = impl_->Get(key).toString().toInt(&ok);
    // A value out of range is not moved to the nearest limit: 300 with a maximum of 200 gives the
    // fallback, not 200.
    return ok && value >= min && value <= max ? value : fallback;
}

double UserSettings::Double(std::string_view key, double fallback, double min, double max) const {
    bool ok = false;
    const double value = impl_->Get(key).toString().toDouble(&ok);
    return ok && std::isfinite(value) && value >= min && value <= max ? value : fallback;
}

std::string UserSettings::String(std::string_view key, const std::string& fallback) const {
    const QVariant value = impl_->Get(key);
    return value.isValid() ? value.toString().toStdString() : fallback;
}

std::string UserSettings::Bytes(std::string_view key) const {
    return impl_->Get(key).toByteArray().toStdString();
}

void UserSettings::SetBool(std::string_view key, bool value) {
    impl_->Put(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}
void UserSettings::SetInt(std::string_view key, int value) {
    impl_->Put(key, QString::number(value));
}
void UserSettings::SetDouble(std::string_view key, double value) {
    impl_->Put(key, QString::number(value, 'g', 10));
}
void UserSettings::SetString(std::string_view key, const std::string& value) {
    impl_->Put(key, QString::fromStdString(value));
}
void UserSettings::SetBytes(std::string_view key, const std::string& value) {
    impl_->Put(key, QByteArray::fromStdString(value));
}
void UserSettings::Remove(std::string_view key) {
    if (impl_->file) {
        impl_->file->remove(Key(key));
        impl_->file->sync();
    } else {
        impl_->memory.erase(Key(key));
    }
}

} // namespace qvl
