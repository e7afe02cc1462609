// What only the journal in a PostgreSQL database meets: its layout shared by workstations,
// passwords kept out of settings.ini, and a server that is away, refuses or goes away.

#include "JournalKinds.h"
#include "JournalTestData.h"
#include "PostgresServer.h"
#include "TestSupport.h"
#include "journal/PgPaymentJournal.h"

#include <QFile>
#include <future>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <thread>

namespace {

const QDateTime March5(QDate(2026, 3, 5), QTime(14, 5, 9));
const QString Nip = QStringLiteral("1234563218");

// Sets an environment variable of libpq while the object lives.
class TEnvironment {
public:
  TEnvironment(const char *name, const QByteArray &value) : FName(name), FBefore(qgetenv(name)) {
    qputenv(name, value);
  }
  ~TEnvironment() {
    if (FBefore.isNull())
      qunsetenv(FName);
    else
      qputenv(FName, FBefore);
  }

private:
  const char *FName;
  QByteArray FBefore;
};

class TPgJournalTest : public ::testing::Test {
protected:
  TPostgresServer &Server = TPostgresServer::Shared();
  QString Database = Server.NewDatabase();
};

TEST_F(TPgJournalTest, TheLayoutIsMadeOnceAndItsVersionKept) {
  TPgPaymentJournal first(Server.Uri(Database));
  TPgPaymentJournal second(Server.Uri(Database));
  EXPECT_EQ(Server.Query(Database, QStringLiteral("SELECT string_agg(version::text, ',') FROM pavena_schema")),
            QString::number(TPgPaymentJournal::SchemaVersion()));
  first.Record(WrittenFile(QStringLiteral("a.xml"), March5), {InvoicePayment(Nip, QStringLiteral("FV/1"))});
  EXPECT_EQ(second.FindEarlier(InvoicePayment(Nip, QStringLiteral("FV/1")))->ArchivePath,
            QStringLiteral("PLIKI_DO_BANKU/archiwum/a.xml"));
}

TEST_F(TPgJournalTest, AJournalOfANewerProgramIsRefusedAndLeftAlone) {
  TPgPaymentJournal(Server.Uri(Database))
      .Record(WrittenFile(QStringLiteral("a.xml"), March5), {InvoicePayment(Nip, QStringLiteral("FV/1"))});
  Server.Execute(Database, QStringLiteral("UPDATE pavena_schema SET version = 99"));

  EXPECT_THROW_MESSAGE(TPgPaymentJournal{Server.Uri(Database)},
                       QStringLiteral("baza danych pochodzi z nowszej wersji programu (wersja układu 99)"));
  EXPECT_EQ(Server.Query(Database, QStringLiteral("SELECT version FROM pavena_schema")), QStringLiteral("99"));
  EXPECT_EQ(Server.Query(Database, QStringLiteral("SELECT count(*) FROM payment")), QStringLiteral("1"));
}

// A workstation waits for another's write lock however long past its statement timeout (here
// a second) the other holds it: the lock is held until the server shows the wait older than
// that timeout, or the wait given up.
TEST_F(TPgJournalTest, AWaitForAnotherWorkstationsLockOutlastsTheStatementTimeout) {
  TPgPaymentJournal holder(Server.Uri(Database));
  TPgPaymentJournal impatient(Server.Uri(Database) + QStringLiteral("&options=-c%20statement_timeout%3D1000"));
  std::future<void> second;
  holder.Exclusively([&] {
    second = std::async(std::launch::async, [&] {
      impatient.Exclusively([&] {
        impatient.Record(WrittenFile(QStringLiteral("b.xml"), March5), {InvoicePayment(Nip, QStringLiteral("FV/2"))});
      });
    });
    while (Server.Query(Database, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = "
                                                 "'Lock' AND now() - query_start > interval '1500 ms'")) !=
               QStringLiteral("1") &&
           second.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      std::this_thread::yield();
    holder.Record(WrittenFile(QStringLiteral("a.xml"), March5), {InvoicePayment(Nip, QStringLiteral("FV/1"))});
  });
  EXPECT_NO_THROW(second.get());
  EXPECT_EQ(holder.Summarize({}).Count, 2);
}

TEST_F(TPgJournalTest, AnAddressWithAPasswordIsRefusedAndThePasswordNeverRepeated) {
  const QString refused = QStringLiteral(
      "adres bazy danych w settings.ini ([Historia] Baza=) zawiera hasło, a hasło nie może być zapisane w "
      "settings.ini; usuń je z adresu i zapisz w pliku ~/.pgpass (z prawami 0600) albo w zmiennej PGPASSWORD, albo "
      "użyj certyfikatu klienta (sslcert i sslkey)");
  for (const QString &uri : {QStringLiteral("postgresql://ksiegowa:Sekret-77@127.0.0.1:1/historia"),
                             QStringLiteral("postgresql://127.0.0.1:1/historia?password=Sekret-77"),
                             QStringLiteral("host=127.0.0.1 port=1 dbname=historia password=Sekret-77")}) {
    SCOPED_TRACE(uri.toStdString());
    EXPECT_THROW_MESSAGE(TPgPaymentJournal{uri}, refused);
  }
  EXPECT_THROW_MESSAGE(
      TPgPaymentJournal{QStringLiteral("postgresql://[zły adres")},
      QStringLiteral("adres bazy danych w settings.ini ([Historia] Baza=) nie jest poprawnym adresem postgresql://"));
}

TEST_F(TPgJournalTest, EachFailureToConnectIsOnePolishLineWithoutTheAddress) {
  TTempDir noServer;
  EXPECT_THROW_MESSAGE(TPgPaymentJournal{QStringLiteral("postgresql:///historia?host=%1").arg(noServer.Path())},
                       QStringLiteral("nie można połączyć się z serwerem bazy danych"));

  const QString withPassword = Server.Uri(Database, TPostgresServer::PasswordUser);
  {
    TEnvironment noPassFile("PGPASSFILE", noServer.File(QStringLiteral("brak")).toUtf8());
    EXPECT_THROW_MESSAGE(TPgPaymentJournal{withPassword},
                         QStringLiteral("serwer bazy danych żąda hasła, a nie ma go w ~/.pgpass ani w PGPASSWORD"));
    TEnvironment wrong("PGPASSWORD", "złe-hasło");
    EXPECT_THROW_MESSAGE(TPgPaymentJournal{withPassword},
                         QStringLiteral("serwer bazy danych nie przyjął użytkownika albo hasła"));
  }
  // The password kept in a password file of the user's alone.
  TTempDir home;
  home.WriteBytes(QStringLiteral("pgpass"),
                  ("*:*:*:" + TPostgresServer::PasswordUser + u':' + TPostgresServer::Password + u'\n').toUtf8());
  QFile::setPermissions(home.File(QStringLiteral("pgpass")), QFile::ReadOwner | QFile::WriteOwner);
  TEnvironment passFile("PGPASSFILE", home.File(QStringLiteral("pgpass")).toUtf8());
  TPgPaymentJournal journal(withPassword);
  EXPECT_EQ(journal.Summarize({}).Count, 0);
}

TEST_F(TPgJournalTest, ALostConnectionIsSaidAndANewOneWorks) {
  TPgPaymentJournal journal(Server.Uri(Database));
  Server.Execute(Database, QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                          "WHERE application_name = 'pavena' AND datname = '%1'")
                               .arg(Database));

  EXPECT_THROW_MESSAGE(
      journal.Record(WrittenFile(QStringLiteral("a.xml"), March5), {InvoicePayment(Nip, QStringLiteral("FV/1"))}),
      QStringLiteral("utracono połączenie z serwerem bazy danych"));
  TPgPaymentJournal again(Server.Uri(Database));
  again.Record(WrittenFile(QStringLiteral("a.xml"), March5), {InvoicePayment(Nip, QStringLiteral("FV/1"))});
  EXPECT_EQ(again.Summarize({}).Count, 1);
}

struct TConnectionClose {
  void operator()(PGconn *connection) const { PQfinish(connection); }
};

// The server stops while a record is half made: the file is in, its payments are not yet. The
// record waits on a lock the test holds on the payments; the server is stopped once it is seen
// waiting there. Nothing of it is left, and the next run records again.
TEST_F(TPgJournalTest, AServerStoppedInTheMiddleOfARecordLeavesNothingOfIt) {
  TPgPaymentJournal journal(Server.Uri(Database));
  const std::unique_ptr<PGconn, TConnectionClose> holder(PQconnectdb(Server.Uri(Database).toUtf8().constData()));
  PQclear(PQexec(holder.get(), "BEGIN; LOCK TABLE payment IN ACCESS EXCLUSIVE MODE"));

  QString failure;
  std::thread record([&] {
    try {
      journal.Record(WrittenFile(QStringLiteral("a.xml"), March5), {InvoicePayment(Nip, QStringLiteral("FV/1"))});
    } catch (const Exception &error) {
      failure = error.Message();
    }
  });
  const QString waiting = QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE application_name = 'pavena' "
                                         "AND wait_event_type = 'Lock' AND query LIKE 'INSERT INTO payment%'");
  while (Server.Query(Database, waiting) != QStringLiteral("1"))
    std::this_thread::yield();
  ASSERT_EQ(Server.Query(Database, QStringLiteral("SELECT count(*) FROM transfer_file")), QStringLiteral("0"));
  Server.StopImmediately();
  record.join();
  Server.Start();

  EXPECT_EQ(failure, QStringLiteral("utracono połączenie z serwerem bazy danych"));
  TPgPaymentJournal next(Server.Uri(Database));
  EXPECT_EQ(next.Summarize({}).Count, 0);
  EXPECT_EQ(Server.Query(Database, QStringLiteral("SELECT count(*) FROM transfer_file")), QStringLiteral("0"));
  next.Record(WrittenFile(QStringLiteral("a.xml"), March5), {InvoicePayment(Nip, QStringLiteral("FV/1"))});
  EXPECT_EQ(next.Summarize({}).Count, 1);
}

} // namespace
