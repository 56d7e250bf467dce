/*
 * Converts text to file-name bytes and back through QFile's own encoding.
 */
#include "QtText.h"

#include <QFile>

std::string ToBytes(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

QString FromBytes(std::string_view bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}
