// Writes the program's icon files from the icon the window draws, so that the desktop icons and
// the Windows icon can never drift from it:
//   quarn-icon-writer DIR          writes DIR/quarn-odds-<size>.png for 16, 32, 48 and 256
//   quarn-icon-writer --ico FILE   writes the Windows icon FILE (PNG images inside)
//   quarn-icon-writer --check FILE exits 0 when the Windows icon FILE shows the same pixels

#include <quarn/die_icon.h>

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::array iconSizes{16, 32, 48, 256};

QByteArray pngOf(int size) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    quarn::dieIconImage(size).save(&buffer, "PNG");
    return png;
}

void appendLittleEndian16(QByteArray& out, std::uint16_t value) {
    out.append(static_cast<char>(value & 0xffU));
    out.append(static_cast<char>(value >> 8U));
}

void appendLittleEndian32(QByteArray& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.append(static_cast<char>((value >> static_cast<unsigned>(shift)) & 0xffU));
    }
}

// An icon file: a 6-byte header, a 16-byte entry per image, then each image as a PNG.
QByteArray icoFile() {
    constexpr std::uint32_t headerSize = 6;
    constexpr std::uint32_t entrySize = 16;
    QByteArray header;
    QByteArray images;
    appendLittleEndian16(header, 0); // reserved
    appendLittleEndian16(header, 1); // icon
    appendLittleEndian16(header, static_cast<std::uint16_t>(iconSizes.size()));
    std::uint32_t offset = headerSize + entrySize * static_cast<std::uint32_t>(iconSizes.size());
    for (int size : iconSizes) {
        const QByteArray png = pngOf(size);
        const auto side = static_cast<char>(size == 256 ? 0 : size); // 0 stands for 256
        header.append(side);
        header.append(side);
        header.append('\0');              // no palette
        header.append('\0');              // reserved
        appendLittleEndian16(header, 1);  // planes
        appendLittleEndian16(header, 32); // bits per pixel
        appendLittleEndian32(header, static_cast<std::uint32_t>(png.size()));
        appendLittleEndian32(header, offset);
        offset += static_cast<std::uint32_t>(png.size());
        images.append(png);
    }
    return header + images;
}

// Reads the PNG images back out of an icon file written by icoFile() and compares their
// pixels, not their bytes: another zlib may pack the same pixels differently.
bool icoShowsTheIcon(const QByteArray& ico) {
    const auto byteAt = [&](qsizetype at) { return static_cast<unsigned char>(ico.at(at)); };
    const auto read16 = [&](qsizetype at) -> std::uint32_t {
        return static_cast<std::uint32_t>(byteAt(at) | (byteAt(at + 1) << 8U));
    };
    const auto read32 = [&](qsizetype at) { return read16(at) | (read16(at + 2) << 16U); };
    if (ico.size() < 6 || read16(2) != 1 || read16(4) != iconSizes.size()) {
        return false;
    }
    for (std::size_t i = 0; i < iconSizes.size(); ++i) {
        const auto entry = static_cast<qsizetype>(6 + 16 * i);
        if (ico.size() < entry + 16) {
            return false;
        }
        const auto length = static_cast<qsizetype>(read32(entry + 8));
        const auto offset = static_cast<qsizetype>(read32(entry + 12));
        if (offset < 0 || length < 0 || offset > ico.size() - length) {
            return false;
        }
        const QImage image = QImage::fromData(ico.mid(offset, length), "PNG");
        if (image.convertToFormat(QImage::Format_ARGB32) != quarn::dieIconImage(iconSizes[i])) {
            return false;
        }
    }
    return true;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv); // images only: no display needed
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == QStringLiteral("--check")) {
        QFile file(arguments[2]);
        if (!file.open(QIODevice::ReadOnly) || !icoShowsTheIcon(file.readAll())) {
            std::fprintf(stderr, "%s does not show the window's icon; rewrite it with --ico.\n",
                         qPrintable(arguments[2]));
            return EXIT_FAILURE;
        }
        return EXIT_SUCCESS;
    }
    if (arguments.size() == 3 && arguments[1] == QStringLiteral("--ico")) {
        return writeFile(arguments[2], icoFile()) ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    if (arguments.size() == 2) {
        for (int size : iconSizes) {
            const QString path = QStringLiteral("%1/quarn-odds-%2.png").arg(arguments[1]).arg(size);
            if (!writeFile(path, pngOf(size))) {
                std::fprintf(stderr, "Cannot write %s.\n", qPrintable(path));
                return EXIT_FAILURE;
            }
        }
        return EXIT_SUCCESS;
    }
    std::fputs("usage: quarn-icon-writer DIR | --ico FILE | --check FILE\n", stderr);
    return EXIT_FAILURE;
}
