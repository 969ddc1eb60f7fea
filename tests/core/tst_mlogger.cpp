#include "mlogger.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

QByteArray readLog()
{
    QFile file(getLogFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a call adds to the log file.
template<typename F>
QString addedBy(F &&f)
{
    const int before = readLog().size();
    f();
    return QString::fromUtf8(readLog().mid(before));
}

const QRegularExpression kLine(QStringLiteral(
    "^(\\d{8} \\d{1,2}:\\d{2}:\\d{2}\\.\\d{3}) (Debug:|Info:|Warning:|Critical:|Fatal:) "
    "0x([0-9a-f]+) (\\d+) (.*) $"));

} // namespace

class TestMLogger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Quellnet"));
        QVERIFY(!qEnvironmentVariable("XDG_DATA_HOME").isEmpty());
        MLogger::setProductFolder(QStringLiteral("Quellnet"));
        QFile::remove(getLogFile());
        qInstallMessageHandler(logMethod);
        startLog();
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(nullptr);
        closeLog();
    }

    void lineCarriesTimeLevelThreadAndText()
    {
        const QDateTime t0 = QDateTime::currentDateTime();
        const QString added = addedBy([] { qInfo("hello %d, 100%% %%1", 42); });
        QVERIFY(added.endsWith(QStringLiteral(" \n")));
        const QRegularExpressionMatch m = kLine.match(added.chopped(1));
        QVERIFY2(m.hasMatch(), qPrintable(added));
        QCOMPARE(m.captured(2), QStringLiteral("Info:"));
        QCOMPARE(m.captured(3),
                 QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16));
        QCOMPARE(m.captured(5), QStringLiteral("hello 42, 100% %1"));
        const QDateTime stamp
            = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMdd h:mm:ss.zzz"));
        QVERIFY(stamp.isValid() && qAbs(stamp.msecsTo(t0)) < 5000);

        const QString levels = addedBy([] {
            qWarning("w");
            qInfo("multi\nline \u00fc\u4f60");
        });
        QVERIFY2(levels.contains(QRegularExpression(" Warning: 0x[0-9a-f]+ 0 w \n.* 0 multi\nline "
                                                    "\u00fc\u4f60 \n$")),
                 qPrintable(levels));
    }

    void widgetSizeWarningsNeverReachTheFile()
    {
        const QString added = addedBy([] {
            qWarning("QWidget::setMinimumSize: (/MainWindow) Negative sizes (-1,-1)");
            qWarning("qwidget::SETMAXIMUMSIZE: (x) The largest allowed size is (16777215)");
            qWarning("Note: QWidget::setMinimumSize is fine inside a message");
        });
        QCOMPARE(added.count(QLatin1Char('\n')), 1);
        QVERIFY(added.contains(QStringLiteral("Note: QWidget::setMinimumSize is fine")));
    }

    void concurrentThreadsLoseNoLine()
    {
        const int threads = 6;
        const int perThread = 400;
        const QString added = addedBy([&] {
            std::vector<std::unique_ptr<QThread>> workers;
            for (int t = 0; t < threads; ++t) {
                workers.emplace_back(QThread::create([t, perThread] {
                    for (int i = 0; i < perThread; ++i)
                        qInfo("worker %d line %d payload-%0128d", t, i, i);
                }));
                workers.back()->start();
            }
            for (auto &w : workers)
                QVERIFY(w->wait(60000));
        });
        QHash<QString, int> seen;
        QHash<QString, QSet<QString>> threadIdsOfWorker;
        for (const QString &raw : added.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch m = kLine.match(raw);
            QVERIFY2(m.hasMatch(), qPrintable(raw));
            ++seen[m.captured(5)];
            threadIdsOfWorker[m.captured(5).section(QLatin1Char(' '), 1, 1)].insert(m.captured(3));
        }
        // As many distinct lines as written, and no more lines: none lost, none doubled.
        QCOMPARE(seen.size(), threads * perThread);
        QCOMPARE(added.count(QLatin1Char('\n')), threads * perThread);
        // Each worker's lines carry that worker's thread id.
        QCOMPARE(threadIdsOfWorker.size(), threads);
        for (const QSet<QString> &ids : qAsConst(threadIdsOfWorker))
            QCOMPARE(ids.size(), 1);
    }

    void secretsNeverReachTheFile_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("kept");
        QTest::newRow("header list") << "Set Header: email: a@b.c, password: hunter22"
                                     << "hunter22"
                                     << "email: a@b.c, password: [redacted]";
        QTest::newRow("query") << "GET /login?email=a&password=p%40ss&x=1"
                               << "p%40ss"
                               << "&x=1";
        QTest::newRow("json") << "{\"email\":\"a\",\"password\":\"s3cr3t\",\"vpntoken\":\"ab12\"}"
                              << "s3cr3t"
                              << "\"vpntoken\":\"[redacted]\"";
        QTest::newRow("management password") << "password \"Auth\" \"pa ss\"w\""
                                             << "pa ss"
                                             << "password \"Auth\" [redacted]";
        QTest::newRow("pushed token")
            << "PUSH_REPLY,route-gateway 10.8.0.1,auth-token SESS_9f,ping 10"
            << "SESS_9f"
            << "auth-token [redacted],ping 10";
        QTest::newRow("token prompt") << ">PASSWORD:Auth-Token:SESS_9f"
                                      << "SESS_9f"
                                      << ">PASSWORD:[redacted]";
        QTest::newRow("inline key")
            << "config: remote x\n<key>\nMIIEvQIBADAN\n</key>\n<ca>\nMIIB\n</ca>"
            << "MIIEvQIBADAN"
            << "<key>[redacted]</key>\n<ca>\nMIIB";
        QTest::newRow("cut-off tls-crypt") << "<tls-crypt>\n6acef03f62675b4b"
                                           << "6acef03f"
                                           << "<tls-crypt>[redacted]";
        QTest::newRow("pem private key")
            << "-----BEGIN RSA PRIVATE KEY-----\nMIIEpAIB\n-----END RSA PRIVATE KEY----- done"
            << "MIIEpAIB"
            << "[redacted] -----END RSA PRIVATE KEY----- done";
        // Public parts and prompts stay readable.
        QTest::newRow("certificate") << "-----BEGIN CERTIFICATE-----\nMIIBcert"
                                     << ""
                                     << "-----BEGIN CERTIFICATE-----\nMIIBcert";
        QTest::newRow("prompt") << ">PASSWORD:Need 'Auth' username/password"
                                << ""
                                << ">PASSWORD:Need 'Auth' username/password";
    }

    void secretsNeverReachTheFile()
    {
        QFETCH(QString, message);
        QFETCH(QString, secret);
        QFETCH(QString, kept);
        const QString added = addedBy([&] { qInfo().noquote() << message; });
        QVERIFY2(secret.isEmpty() || !added.contains(secret), qPrintable(added));
        QVERIFY2(added.contains(kept), qPrintable(added));
    }

    void dayFileStopsAtItsLimitAndOldDaysGo()
    {
        const QDir folder = QFileInfo(getLogFile()).dir();
        const QStringList old
            = {"2020-01-01.log", "2020-01-02.log", "2020-01-03.log", "2020-01-04.log"};
        for (const QString &name : old + QStringList{"notes.log"}) {
            QFile f(folder.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const qint64 limit = QFileInfo(getLogFile()).size() + 4096;
        MLogger::setLimits(limit, 3);
        startLog();
        // Today and the two newest old days remain; files that are not day logs stay.
        QCOMPARE(folder.entryList({"*.log"}, QDir::Files, QDir::Name),
                 (QStringList{"2020-01-03.log", "2020-01-04.log",
                              QFileInfo(getLogFile()).fileName(), "notes.log"}));
        for (int i = 0; i < 200; ++i)
            qInfo("filler line %d %0100d", i, i);
        const QByteArray log = readLog();
        QVERIFY(log.size() <= limit + 100);
        QVERIFY(log.contains("filler line 1 "));
        QVERIFY(log.endsWith("limit of the day reached; later lines are dropped.\n"));
        // A restart on the same day stays quiet too.
        startLog();
        qInfo("after restart");
        QCOMPARE(readLog(), log);
        MLogger::setLimits(1 << 30, 30);
        startLog();
    }

    void closedLogIgnoresMessagesAndReopeningAppends()
    {
        QCOMPARE(addedBy([] { QVERIFY(MLogger::tryLogInfo(QStringLiteral("crash path"))); }),
                 QStringLiteral("crash path\n"));
        closeLog();
        const QByteArray closed = readLog();
        qInfo("while closed");
        QVERIFY(!MLogger::tryLogInfo(QStringLiteral("while closed, crash path")));
        // A second start on the same day appends to the same file.
        startLog();
        qInfo("after reopen");
        QVERIFY(readLog().startsWith(closed + QDate::currentDate().toString("yyyyMMdd").toUtf8()));
        QVERIFY(readLog().endsWith(" after reopen \n"));
    }
};

QTEST_GUILESS_MAIN(TestMLogger)
#include "tst_mlogger.moc"
