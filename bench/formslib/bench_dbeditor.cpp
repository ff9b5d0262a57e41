// Benchmark of the table editor (fmShowDBEditor) on a QSO table of 200 000
// rows and 22 text columns in a SQLite file:
//  - time from the call to the first paint of the grid;
//  - sorting by call sign (a click on its title);
//  - a prefix search ("Найти" with "Точный поиск" off) for a call sign prefix,
//    against the search's SQL query alone and against that query plus a
//    model of its own reading its rows up to the match (what the grid needs
//    to show the match's row);
//  - "Перейти на последнюю запись" (every row read into the model);
//  - the process's peak memory (VmHWM) after each run.
// Medians of several runs, each with a fresh model and editor.
//
// Usage: bench_dbeditor [--runs N] [--rows N]     (default 5 runs, 200000 rows)
#include "BenchRatio.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLibrary>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

// The forms library's grid font record, in the global namespace as there.
struct TGridFontRecord;

namespace {

// The export's exact type: a call through another one is undefined.
using FmShowDBEditorFn = void (*)(uintptr_t, const char16_t *, QSqlTableModel *, const TGridFontRecord *,
                                  const char16_t *, const char16_t *);

const char *const Columns[22] = {"Callsign", "QsoDate", "TimeOn", "Band", "Mode", "Rst_S", "Rst_R", "Name",
                                 "Qth", "Locator", "Country", "Dxcc", "Cq", "Itu", "QslVia", "QslSent",
                                 "QslRcvd", "Operator", "Rig", "Antenna", "Power", "Comment"};

void MakeTable(const QSqlDatabase &Db, int Rows)
{
    QSqlQuery query(Db);
    QString create = QStringLiteral("CREATE TABLE log (ID INTEGER PRIMARY KEY");
    for (const char *column : Columns)
        create += QStringLiteral(", %1 TEXT").arg(QLatin1String(column));
    query.exec(create + QLatin1Char(')'));
    Db.driver()->beginTransaction();
    QString insert = QStringLiteral("INSERT INTO log (");
    QString values;
    for (int i = 0; i < 22; ++i) {
        insert += (i ? QStringLiteral(", ") : QString()) + QLatin1String(Columns[i]);
        values += i ? QStringLiteral(", ?") : QStringLiteral("?");
    }
    query.prepare(insert + QStringLiteral(") VALUES (") + values + QLatin1Char(')'));
    static const char *const prefixes[] = {"UA", "RW", "DL", "G", "K", "JA", "VK", "F", "I", "SP"};
    for (int row = 0; row < Rows; ++row) {
        const int n = int((row * 2654435761u) % 1000003u);
        query.addBindValue(QStringLiteral("%1%2%3").arg(QLatin1String(prefixes[n % 10])).arg(n % 10).arg(
            QString(QChar('A' + n % 26)) + QChar('A' + n / 26 % 26) + QChar('A' + n / 676 % 26)));
        query.addBindValue(QStringLiteral("20%1-%2-%3").arg(10 + n % 10).arg(1 + n % 12, 2, 10, QLatin1Char('0'))
                               .arg(1 + n % 28, 2, 10, QLatin1Char('0')));
        for (int c = 2; c < 22; ++c)
            query.addBindValue(QStringLiteral("%1 %2").arg(QLatin1String(Columns[c])).arg(n % (97 + c)));
        query.exec();
    }
    Db.driver()->commitTransaction();
}

long PeakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values.empty() ? 0 : Values[Values.size() / 2];
}

QAction *Action(QWidget *Form, const char *Text)
{
    for (QAction *action : Form->findChildren<QAction *>())
        if (action->text() == QString::fromUtf8(Text))
            return action;
    return nullptr;
}

// Waits for the first paint of Widget after now.
class TPaintProbe : public QObject
{
public:
    bool Painted = false;
    bool eventFilter(QObject *, QEvent *Event) override
    {
        Painted = Painted || Event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int runs = 5, rows = 200000;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs"))
            runs = args[i + 1].toInt();
        if (args[i] == QLatin1String("--rows"))
            rows = args[i + 1].toInt();
    }
    QTemporaryDir home, work;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(work.filePath(QStringLiteral("log.sqlite")));
    db.open();
    QElapsedTimer timer;
    timer.start();
    MakeTable(db, rows);
    std::printf("table: %d rows x 22 text columns written in %.0f ms\n", rows, double(timer.elapsed()));

    QWidget caller;
    caller.setGeometry(50, 50, 900, 700);
    caller.show();
    (void)QTest::qWaitForWindowExposed(&caller);
    QLibrary library(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libtvnforms.so")));
    const auto show = reinterpret_cast<FmShowDBEditorFn>(library.resolve("fmShowDBEditor"));
    if (!show) {
        std::fprintf(stderr, "libtvnforms.so: %s\n", qPrintable(library.errorString()));
        return 1;
    }

    std::vector<double> firstPaint, sort, search, toEnd, query, reading;
    for (int run = 0; run < runs; ++run) {
        QSqlTableModel model(nullptr, db);
        model.setTable(QStringLiteral("log"));
        model.select();
        TPaintProbe probe;
        QElapsedTimer clock;
        int matchRow = -1;
        // Steps run inside the editor's modal loop.
        QTimer::singleShot(0, [&] {
            QWidget *form = nullptr;
            while (!form || !form->isVisible()) {
                QApplication::processEvents();
                form = QApplication::activeModalWidget();
            }
            auto *grid = form->findChild<QTableView *>(QStringLiteral("TvDBGrid1"));
            grid->viewport()->installEventFilter(&probe);
            while (!probe.Painted)
                QApplication::processEvents();
            firstPaint.push_back(clock.nsecsElapsed() / 1e6);

            const int column = model.record().indexOf(QStringLiteral("Callsign"));
            QHeaderView *header = grid->horizontalHeader();
            clock.restart();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
            QApplication::processEvents();
            sort.push_back(clock.nsecsElapsed() / 1e6);

            auto *where = form->findChild<QComboBox *>(QStringLiteral("mnuFields"));
            where->setCurrentIndex(where->findText(QStringLiteral("Callsign")));
            Action(form, "Точный поиск")->setChecked(false);
            form->findChild<QLineEdit *>(QStringLiteral("mnuSearchText"))->setText(QStringLiteral("JA5"));
            clock.restart();
            Action(form, "Найти")->trigger();
            QApplication::processEvents();
            search.push_back(clock.nsecsElapsed() / 1e6);
            matchRow = grid->currentIndex().row();

            clock.restart();
            Action(form, "Перейти на последнюю запись")->trigger();
            QApplication::processEvents();
            toEnd.push_back(clock.nsecsElapsed() / 1e6);
            Action(form, "&Закрыть")->trigger();
        });
        clock.start();
        show(static_cast<uintptr_t>(caller.winId()), u"Журнал", &model, nullptr, u"", u"bench");
        // The search's own query, through the comparison the library put on
        // the connection for its search.
        {
            clock.restart();
            QSqlQuery alone(db);
            alone.setForwardOnly(true);
            alone.prepare(QStringLiteral("SELECT \"ID\", \"Callsign\" FROM \"log\" WHERE (tv_match(\"Callsign\", ?, ?)) "
                                         "ORDER BY \"log\".\"Callsign\" ASC"));
            alone.addBindValue(QStringLiteral("JA5"));
            alone.addBindValue(0);
            int matches = 0;
            if (!alone.exec()) {
                std::fprintf(stderr, "the search's query failed\n");
                return 1;
            }
            while (alone.next())
                ++matches;
            query.push_back(clock.nsecsElapsed() / 1e6);
            if (matches == 0 || matchRow < 0) {
                std::fprintf(stderr, "the search found nothing\n");
                return 1;
            }
        }
        // A model of its own, sorted as the grid was, reading up to the match.
        {
            QSqlTableModel alone(nullptr, db);
            alone.setTable(QStringLiteral("log"));
            alone.setSort(alone.record().indexOf(QStringLiteral("Callsign")), Qt::AscendingOrder);
            alone.select();
            // The grid's rows were sorted before its search began.
            clock.restart();
            while (alone.rowCount() <= matchRow && alone.canFetchMore())
                alone.fetchMore();
            reading.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::printf("run %d: first paint %.1f ms, sort %.1f ms, prefix search %.1f ms, to the end %.1f ms, "
                    "peak %ld KiB; the search's query alone %.1f ms, a model reading to the match's row %d "
                    "%.1f ms\n",
                    run + 1, firstPaint.back(), sort.back(), search.back(), toEnd.back(), PeakKiB(), query.back(),
                    matchRow, reading.back());
    }
    std::printf("median of %d runs: first paint %.1f ms, sort by call sign %.1f ms, prefix search %.1f ms, "
                "to the end %.1f ms; peak memory %ld KiB\n",
                runs, Median(firstPaint), Median(sort), Median(search), Median(toEnd), PeakKiB());
    PrintRatio("prefix search", Median(search), "the search's SQL query alone", Median(query), "ms", 1.5);
    PrintRatio("prefix search", Median(search), "the SQL query and a model reading up to the match",
               Median(query) + Median(reading), "ms");
    library.unload();
    return 0;
}
