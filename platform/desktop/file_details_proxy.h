#pragma once

#include <QIdentityProxyModel>

namespace quorvel {

// Sits between Qt's file dialog and its file-system model and writes the
// size and date columns in the default (Chinese) locale: the model itself
// uses the system's locale, so a C locale showed "19 Dec" beside 名称, and
// Qt's Chinese data mixes "字节" with "KiB". Sizes read "5 字节", "5.49 KB",
// "2.86 MB", as on a Chinese desktop.
class FileDetailsProxy final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

} // namespace quorvel
