/*
 * Collects each block's key=value lines in one map that persists across blocks, and builds the
 * status line only when the block's closing progress= line arrives, so feed must be given every
 * line in order.
 */
#include "platform/encoders/core/progress_report.h"

QByteArray SecondsText(QByteArrayView microseconds)
{
    bool ok = false;
    long long us = microseconds.toByteArray().trimmed().toLongLong(&ok);
    if (!ok || us < 0)
        us = 0;
    // Truncates to hundredths rather than rounding: 5,079,999 µs gives 507 hundredths, printed as
    // "5" + "." + "07".
    const long long hundredths = us / 10000;
    return QByteArray::number(hundredths / 100) + '.' + QByteArray::number(hundredths % 100).rightJustified(2, '0');
}

QByteArray ProgressReport::feed(QByteArrayView line)
{
    const qsizetype eq = line.indexOf('=');
    // Lines with no '=' or an empty key are ignored.
    if (eq <= 0)
        return {};
    const QByteArray key = line.first(eq).toByteArray().trimmed();
    const QByteArray value = line.sliced(eq + 1).toByteArray().trimmed();
    // A key missing from a later block keeps its earlier value.
    if (key != "progress") {
        m_values.insert(key, value);
        return {};
    }
    const auto get = [this](const char *k) { return m_values.value(k, "N/A"); };
    QByteArray size = "N/A";
    bool ok = false;
    const long long bytes = m_values.value("total_size").toLongLong(&ok);
    // Unparsable or absent total_size stays "N/A"; 2048 bytes give "2kB".
    if (ok)
        size = QByteArray::number(bytes / 1024) + "kB";
    QByteArray status = "frame=" + get("frame").rightJustified(5) + " fps=" + get("fps").rightJustified(3) +
                        " size=" + size.rightJustified(10) + " time=" + SecondsText(m_values.value("out_time_us")) +
                        " bitrate=" + get("bitrate").rightJustified(6) + " speed=" + get("speed");
    status += value == "end" ? '\n' : '\r';
    return status;
}

std::optional<double> ProgressReport::seconds() const
{
    bool ok = false;
    const long long us = m_values.value("out_time_us").toLongLong(&ok);
    return ok ? std::optional<double>(double(us) / 1e6) : std::nullopt;
}
