// Benchmark of the QSO log import, in one run:
//  1. a generated ADIF 3 file of N QSOs (default 100 000): random call signs,
//     bands, modes, reports, names (some UTF-8), QSL statuses, own station;
//  2. kardolan-cli log import of it into a new log database (reading, one
//     transaction, duplicate search included; the process start too), its
//     wall time and peak memory; medians of several runs;
//  3. the same file parsed by a small ADIF reader in Python written with the
//     standard library only (the reader is below; no package of the registry
//     is used), timed by Python itself; the ratio of the two.
//
// Usage: bench_qsolog [--qsos N] [--runs N] [--dir FOLDER]
#include "BenchRatio.h"
#include "MeasuredRun.h"
#include "TSafeFileDevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// A plain ADIF reader: header up to <EOH>, then <NAME:LEN[:T]>VALUE tags
// until <EOR>; lengths in bytes. Prints the records and the seconds taken.
const char PythonReader[] = R"PY(
import re, sys, time
start = time.perf_counter()
data = open(sys.argv[1], 'rb').read()
tag = re.compile(rb'<([A-Za-z0-9_]+)(?::(\d+)(?::[A-Za-z])?)?>')
pos = 0
m = re.search(rb'(?i)<eoh>', data)
if m:
    pos = m.end()
records, current = [], {}
while True:
    m = tag.search(data, pos)
    if not m:
        break
    name = m.group(1).decode('ascii').upper()
    if m.group(2) is None:
        pos = m.end()
        if name == 'EOR':
            records.append(current)
            current = {}
        continue
    n = int(m.group(2))
    current[name] = data[m.end():m.end() + n].decode('utf-8', 'replace')
    pos = m.end() + n
print(len(records), time.perf_counter() - start)
)PY";

// Lengths are byte counts of the value, so a UTF-8 name such as "Пётр" is tagged with 8, not 4.
QByteArray Field(const char *Name, const QByteArray &Value)
{
    return '<' + QByteArray(Name) + ':' + QByteArray::number(Value.size()) + '>' + Value + ' ';
}

QByteArray MakeLog(int Count)
{
    // A fixed seed makes the log identical for the same Count on every invocation, so separate
    // runs time the same input.
    QRandomGenerator Rng(20240101);
    static const char *Bands[] = {"160m", "80m", "40m", "30m", "20m", "17m", "15m", "12m", "10m", "6m", "2m"};
    static const char *Modes[] = {"SSB", "CW", "FT8", "FT4", "RTTY", "FM"};
    static const char *Names[] = {"Ivan", "John", "Juán Muñoz", "Пётр", "Hans-Jürgen", "Mike", "Анна", "Bob"};
    static const char *Prefixes[] = {"UA", "RA", "DL", "K", "W", "G", "F", "JA", "VK", "EA", "I", "SP", "OK", "UR"};
    static const char *Statuses[] = {"R", "Q", "N", "Y", ""};
    QByteArray Out = "Generated log\n<ADIF_VER:5>3.1.4 <PROGRAMID:5>bench <EOH>\n";
    // Reserving up front keeps the many appends below from regrowing the buffer.
    Out.reserve(qsizetype(Count) * 260);
    for (int i = 0; i < Count; ++i) {
        // Call signs are drawn at random, so the same call sign can recur within the log.
        const QByteArray Call = QByteArray(Prefixes[Rng.bounded(14)]) + QByteArray::number(Rng.bounded(10))
                                + QByteArray(1, char('A' + Rng.bounded(26))) + QByteArray(1, char('A' + Rng.bounded(26)))
                                + QByteArray(1, char('A' + Rng.bounded(26)));
        // There are 300 QSOs per day and a new date every 300 records.
        const int Day = i / 300;
        const QByteArray Date = QDate(2015, 1, 1).addDays(Day).toString(u"yyyyMMdd"_s).toLatin1();
        // Times rise by 280 s plus up to 59 s within each day. The last QSO of a day is at most
        // 299 × 280 + 59 = 83 779 s, still before midnight.
        const int Seconds = (i % 300) * 280 + int(Rng.bounded(60));
        const QByteArray Time = QTime(0, 0).addSecs(Seconds).toString(u"HHmmss"_s).toLatin1();
        Out += Field("CALL", Call) + Field("QSO_DATE", Date) + Field("TIME_ON", Time)
               + Field("BAND", Bands[Rng.bounded(11)]) + Field("MODE", Modes[Rng.bounded(6)])
               + Field("RST_SENT", "59") + Field("RST_RCVD", "57") + Field("NAME", Names[Rng.bounded(8)])
               + Field("QTH", "Somewhere " + QByteArray::number(Rng.bounded(1000)))
               + Field("GRIDSQUARE", "KO85") + Field("STATION_CALLSIGN", "R3XX") + Field("MY_GRIDSQUARE", "KO85ts")
               + Field("TX_PWR", "100") + Field("DXCC", QByteArray::number(Rng.bounded(1, 400)));
        // An empty entry is drawn about one time in five and leaves that QSO without a QSL_SENT
        // tag.
        if (const char *Status = Statuses[Rng.bounded(5)]; *Status)
            Out += Field("QSL_SENT", Status);
        Out += "<EOR>\n";
    }
    return Out;
}

// Takes a copy, so sorting leaves the caller's list untouched. For an even count it returns the
// upper middle value; four values give index 2. An empty list gives 0.
double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values.empty() ? 0 : Values[Values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication App(argc, argv);
    int Count = 100000, Runs = 3;
    QString Folder;
    const QStringList Args = App.arguments();
    // Arguments are read in pairs. A flag with no value after it is ignored, and an unknown flag
    // skips its value as well.
    for (int i = 1; i + 1 < Args.size(); i += 2) {
        if (Args[i] == u"--qsos")
            Count = Args[i + 1].toInt();
        else if (Args[i] == u"--runs")
            Runs = Args[i + 1].toInt();
        else if (Args[i] == u"--dir")
            Folder = Args[i + 1];
    }
    // The numbered folder is removed with its log and database when Dir goes out of scope.
    QTemporaryDir Dir(Folder.isEmpty() ? QDir::tempPath() + u"/bench_qsolog-XXXXXX"_s : Folder + u"/bench_qsolog-XXXXXX"_s);
    // toInt yields 0 for text that is not a number, so a bad --qsos or --runs value is caught
    // here.
    if (!Dir.isValid() || Count < 1 || Runs < 1) {
        std::fprintf(stderr, "bench_qsolog: no working folder or wrong arguments\n");
        return 1;
    }
    const QString Adif = Dir.filePath(u"log.adi"_s), Db = Dir.filePath(u"log.sqlite"_s);
    const QByteArray Log = MakeLog(Count);
    QString Error;
    if (!TSafeFileDevice::WriteFile(Adif, Log, &Error)) {
        std::fprintf(stderr, "bench_qsolog: %s\n", Error.toUtf8().constData());
        return 1;
    }
    std::printf("input: %d QSOs, %.1f MiB of ADIF\n", Count, Log.size() / 1048576.0);

    std::vector<double> Seconds;
    double Peak = 0;
    QByteArray Summary;
    for (int r = 0; r < Runs; ++r) {
        // Each run starts from no database. Otherwise the second import would meet every QSO as a
        // duplicate of the first run's.
        QFile::remove(Db);
        // The child's time includes process start-up. Its peak memory is its own, not this
        // program's.
        const TMeasuredRun Run =
            RunMeasured({QStringLiteral(KARDOLAN_CLI), u"log"_s, u"import"_s, Adif, u"--db"_s, Db});
        if (Run.Code != 0) {
            std::fprintf(stderr, "bench_qsolog: the import failed (%d)\n", Run.Code);
            return 1;
        }
        Seconds.push_back(Run.Seconds);
        // Memory is reported as the highest peak of all runs, while time is reported as the
        // median.
        Peak = std::max(Peak, Run.PeakMiB);
        // Only the last run's output is kept for the report.
        Summary = Run.Out.trimmed();
    }
    const double Import = Median(Seconds);
    std::printf("kardolan-cli log import (read + store, duplicates searched): median %.3f s of %d runs, "
                "%.0f QSOs/s, peak memory %.1f MiB\n  %s\n",
                Import, Runs, Count / Import, Peak, Summary.constData());

    const QString Python = QStandardPaths::findExecutable(u"python3"_s);
    // A missing python3 still ends with success, after the import figures have been printed.
    if (Python.isEmpty()) {
        std::printf("python3: not found, no comparison\n");
        return 0;
    }
    std::vector<double> PySeconds;
    QString PyRecords;
    for (int r = 0; r < Runs; ++r) {
        QProcess Process;
        // The reader runs from the -c text, and the log path becomes its sys.argv[1].
        Process.start(Python, {u"-c"_s, QString::fromUtf8(PythonReader), Adif});
        // Each run is allowed 600 000 ms. A timeout or a non-zero exit stops the comparison but
        // not the program.
        if (!Process.waitForFinished(600000) || Process.exitCode() != 0) {
            std::printf("python3: the reader failed, no comparison\n");
            return 0;
        }
        // The reader prints "records seconds". Its seconds come from its own perf_counter, so they
        // exclude interpreter start-up, which the import times include.
        const QStringList Out = QString::fromUtf8(Process.readAllStandardOutput()).split(u' ');
        PyRecords = Out.value(0);
        PySeconds.push_back(Out.value(1).toDouble());
    }
    const double Py = Median(PySeconds);
    std::printf("python3 standard-library ADIF reader (parse only, %s records): median %.3f s, %.0f QSOs/s\n",
                qPrintable(PyRecords), Py, Count / Py);
    // A result above 1 means the import took less time than the Python parse.
    std::printf("ratio: the import is %.1f times as fast as the Python parse\n", Py / Import);
    PrintRatio("log import", Import, "python3 standard-library ADIF parse", Py, "s");
    return 0;
}
