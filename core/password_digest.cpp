#include "core/password_digest.h"

#include "db/errors.h"

#include <QCryptographicHash>
#include <iconv.h>

namespace {
constexpr qint32 OverflowError = 6;
constexpr qsizetype MaxLength = 32767;

class Cp936Encoder {
public:
    Cp936Encoder() : m_cd(iconv_open("CP936", "UTF-16LE")) {}
    ~Cp936Encoder()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Cp936Encoder(const Cp936Encoder &) = delete;
    Cp936Encoder &operator=(const Cp936Encoder &) = delete;

    // Bytes of one UTF-16 unit; empty when the code page cannot represent it.
    QByteArray encode(char16_t unit)
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            return {};
        char in[2] = {char(unit & 0xFF), char(unit >> 8)};
        char out[8];
        char *ip = in;
        char *op = out;
        size_t inLeft = sizeof in;
        size_t outLeft = sizeof out;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_cd, &ip, &inLeft, &op, &outLeft) == static_cast<size_t>(-1))
            return {};
        return QByteArray(out, op - out);
    }

private:
    iconv_t m_cd;
};

[[noreturn]] void failOverflow()
{
    // Callers show this through the error box; a double-byte password can never be stored.
    throw AppError(OverflowError, QStringLiteral("密码只能由英文字母、数字和符号组成，不能含有汉字等双字节字符。"),
                   QStringLiteral("GetMD5"));
}
} // namespace

QString GetMD5(const QString &text)
{
    if (text.size() > MaxLength)
        failOverflow();
    QByteArray bytes;
    bytes.reserve(text.size());
    Cp936Encoder encoder;
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        if (unit < 0x80) {
            bytes.append(char(unit));
            continue;
        }
        const QByteArray encoded = encoder.encode(unit);
        if (encoded.size() > 1)
            failOverflow();
        bytes.append(encoded.isEmpty() ? '?' : encoded.at(0));
    }
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}
