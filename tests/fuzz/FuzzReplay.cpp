// Without libFuzzer (the ordinary build), each fuzz target is a test that feeds it every file
// of its seed corpus, and any other files or folders named on the command line, once each.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

int feed(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    int inputs = 0;
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(path).isDir()) {
            for (const QString &name : QDir(path).entryList(QDir::Files, QDir::Name)) {
                failures += feed(QDir(path).filePath(name));
                ++inputs;
            }
        } else {
            failures += feed(path);
            ++inputs;
        }
    }
    std::printf("%d inputs\n", inputs);
    return failures == 0 && inputs > 0 ? 0 : 1;
}
