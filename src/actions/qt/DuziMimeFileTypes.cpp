/*
 * Looks up the MIME types of a file name by its extension, without opening the file.
 */
#include "actions/qt/DuziMimeFileTypes.h"

#include <QMimeDatabase>

namespace vorn {

std::vector<std::string> sharedMimeTypes(std::string_view fileName)
{
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size())),
                                                    QMimeDatabase::MatchExtension);
    std::vector<std::string> names;
    // An unknown extension yields the database's default type, which says nothing, so the list
    // stays empty.
    if (!type.isValid() || type.isDefault()) return names;
    // The type itself comes first, its ancestors after it.
    names.push_back(type.name().toStdString());
    for (const QString& ancestor : type.allAncestors()) names.push_back(ancestor.toStdString());
    return names;
}

} // namespace vorn
