#include "platform/encoders/core/output_file.h"

#include "platform/encoders/core/tool_process.h"
#include "platform/process/output_claim.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Refuse(const std::string &why, const QString &path)
{
    throw OutputRefused(why + ": " + path.toStdString());
}

// ffmpeg's choice of container (and, for a picture, of codec) by the output
// name's extension, for the names the program's formats and snapshots make.
struct ExtensionFormat {
    const char *extension;
    const char *format;
    const char *imageCodec; // for image2 only
};
constexpr ExtensionFormat kFormats[] = {
    {"3g2", "3g2", nullptr},   {"3gp", "3gp", nullptr},   {"aac", "adts", nullptr},   {"ac3", "ac3", nullptr},
    {"aiff", "aiff", nullptr}, {"amr", "amr", nullptr},   {"asf", "asf", nullptr},    {"au", "au", nullptr},
    {"avi", "avi", nullptr},   {"flv", "flv", nullptr},   {"m4a", "ipod", nullptr},   {"m4v", "ipod", nullptr},
    {"mkv", "matroska", nullptr}, {"mov", "mov", nullptr}, {"mp2", "mp2", nullptr},   {"mp3", "mp3", nullptr},
    {"mp4", "mp4", nullptr},   {"mpeg", "mpeg", nullptr}, {"mpg", "mpeg", nullptr},   {"ogg", "ogg", nullptr},
    {"ra", "rm", nullptr},     {"rm", "rm", nullptr},     {"swf", "swf", nullptr},    {"ts", "mpegts", nullptr},
    {"vob", "svcd", nullptr},  {"wav", "wav", nullptr},   {"webm", "webm", nullptr},  {"wma", "asf", nullptr},
    {"wmv", "asf", nullptr},   {"bmp", "image2", "bmp"},  {"jpg", "image2", "mjpeg"}, {"png", "image2", "png"},
};

const ExtensionFormat *FormatOf(const QString &path)
{
    const QString extension = QFileInfo(path).suffix();
    for (const ExtensionFormat &f : kFormats)
        if (extension.compare(QLatin1String(f.extension), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QString ValueOf(const QStringList &options, const char *option)
{
    const qsizetype at = options.lastIndexOf(QLatin1String(option));
    return at >= 0 && at + 1 < options.size() ? options[at + 1] : QString();
}

// Creates path, only when nothing stands there; -1 with errno when it cannot.
int CreateExclusively(const QByteArray &name)
{
    return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// The file that stands at path, opened for writing through what was looked
// at, by hand: a regular file or a device such as /dev/null (never a FIFO,
// which would hold the run forever).
int OpenStanding(const QByteArray &name, const QString &path)
{
    const int at = ::open(name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (at < 0)
        return -1;
    struct stat info {};
    const bool statted = ::fstat(at, &info) == 0;
    const auto refuse = [at, &path](const char *why) {
        ::close(at);
        Refuse(why, path);
    };
    if (statted && S_ISLNK(info.st_mode))
        refuse("the output is a link, which is never written through");
    if (!statted || !(S_ISREG(info.st_mode) || S_ISCHR(info.st_mode)))
        refuse("the output is no regular file");
    const int fd = ::open(("/proc/self/fd/" + std::to_string(at)).c_str(), O_WRONLY | O_CLOEXEC);
    const int error = errno;
    ::close(at);
    errno = error;
    return fd;
}

// The output the program handed over: an open regular file it may write.
int TakeHanded(const std::string &value, const QString &path)
{
    const std::optional<int> fd = ParseOutputFd(value);
    struct stat info {};
    if (!fd || ::fstat(*fd, &info) != 0 || !S_ISREG(info.st_mode) || (::fcntl(*fd, F_GETFL) & O_ACCMODE) == O_RDONLY)
        Refuse("the output the program handed over is no open file to write", path);
    // Given to the tool as its own descriptor only, never twice.
    ::fcntl(*fd, F_SETFD, FD_CLOEXEC);
    return *fd;
}

// The name the tool is given for the opened output.
QString ToolOutputName()
{
    return QStringLiteral("file:/proc/self/fd/%1").arg(kToolOutputFd);
}

} // namespace

std::optional<std::string> OutputFile::HandedFromEnvironment()
{
    const char *value = std::getenv(kOutputFileVariable);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

OutputFile::OutputFile(const QString &path, bool overwrite, const std::optional<std::string> &handed) : m_path(path)
{
    if (handed) {
        m_fd = TakeHanded(*handed, path);
        m_handed = true;
        return;
    }
    const QByteArray name = QFile::encodeName(path);
    // With -y what stands there is opened as it stands; anything else is made here, exclusively.
    m_fd = overwrite ? OpenStanding(name, path) : -1;
    if (m_fd < 0 && (!overwrite || errno == ENOENT)) {
        m_fd = CreateExclusively(name);
        m_madeHere = m_fd >= 0;
    }
    if (m_fd < 0) {
        const int error = errno;
        if (error == EEXIST)
            Refuse("the output exists already and is not this run's", path);
        Refuse(std::string("cannot open the output (") + std::strerror(error) + ")", path);
    }
}

OutputFile::~OutputFile()
{
    if (m_madeHere && size() == 0 && stillNamed())
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

qint64 OutputFile::size() const
{
    struct stat info {};
    return ::fstat(m_fd, &info) == 0 ? qint64(info.st_size) : -1;
}

bool OutputFile::stillNamed() const
{
    if (m_handed)
        return true;
    struct stat named {}, open {};
    return ::lstat(QFile::encodeName(m_path).constData(), &named) == 0 && ::fstat(m_fd, &open) == 0 &&
           IdentityOf(named) == IdentityOf(open);
}

QStringList OutputTargetArguments(const QString &outputPath, const QStringList &outputOptions)
{
    QStringList words;
    const ExtensionFormat *byName = FormatOf(outputPath);
    QString format = ValueOf(outputOptions, "-f");
    if (format.isEmpty() && !outputOptions.contains(QLatin1String("-target"))) {
        if (!byName)
            Refuse("cannot tell the output's format from its name; give it with -f", outputPath);
        format = QString::fromLatin1(byName->format);
        words << "-f" << format;
    }
    if (format == QLatin1String("image2") && ValueOf(outputOptions, "-c:v").isEmpty() && byName &&
        byName->imageCodec)
        words << "-c:v" << QString::fromLatin1(byName->imageCodec);
    return words << ToolOutputName();
}

std::string WithOutputName(std::string line, const QString &outputPath)
{
    const std::string shown = QFile::encodeName(outputPath).toStdString();
    // The protocol's form first, then the bare path ffmpeg sometimes gives.
    for (const QString &known : {ToolOutputName(), ToolOutputName().mid(5)}) {
        const std::string tool = known.toStdString();
        for (size_t at = line.find(tool); at != std::string::npos; at = line.find(tool, at + shown.size()))
            line.replace(at, tool.size(), shown);
    }
    return line;
}

void AimAtOpenedOutput(EncoderRequest &request)
{
    request.outputTarget = OutputTargetArguments(request.output, request.outputOptions);
    request.overwrite = true;
}
