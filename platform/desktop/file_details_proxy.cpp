/*
 * Replaces the display text of the size and date columns and leaves every other column and role to
 * the base proxy.
 */
#include "platform/desktop/file_details_proxy.h"

#include <QFileSystemModel>
#include <QLocale>

namespace quorvel {
namespace {

constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

QString sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 字节").arg(bytes);
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024;
    int unit = 0;
    // 3,000,000 bytes start as 2929.69 KB and become "2.86 MB"; the bound on unit keeps the index
    // inside the table, so larger sizes stay in TB.
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return QLocale().toString(value, 'f', 2) + QLatin1Char(' ') + QLatin1String(kUnits[unit]);
}

} // namespace

QVariant FileDetailsProxy::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files || role != Qt::DisplayRole || (index.column() != kSizeColumn && index.column() != kDateColumn))
        return QIdentityProxyModel::data(index, role);
    // The file-system model understands only its own indexes, not the proxy's.
    const QModelIndex source = mapToSource(index);
    if (index.column() == kDateColumn)
        return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    if (files->isDir(source))
        return QIdentityProxyModel::data(index, role);
    return sizeText(files->size(source));
}

} // namespace quorvel
