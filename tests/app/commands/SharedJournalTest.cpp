// The journal in a PostgreSQL database shared by two workstations (two data directories):
// what one records the other sees and warns about, two conversions of one invoice at once end
// with one of them warned, and a server that cannot be used leaves the file written and
// archived with one line each for the check and the record.

#include "CommandTest.h"
#include "PostgresServer.h"
#include "app/commands/HistoryListing.h"
#include "app/commands/TransferJournal.h"

#include <QDir>
#include <QFile>

namespace {

const QByteArray Nip = "8943001230";

QByteArray Invoice(const QString &number) {
  return InvoiceXml(QStringLiteral("Dostawca"), QStringLiteral("ul. Polna 3"), QStringLiteral("00-950 Warszawa"),
                    number);
}

// A second data directory with the same payer: another workstation of the office.
class TWorkstation {
public:
  explicit TWorkstation(const QString &databaseUri) {
    Directory.WriteBytes(QStringLiteral("settings.ini"), PayerSettings);
    UseJournal(Directory, databaseUri);
  }
  static void UseJournal(const TTempAppDir &directory, const QString &databaseUri) {
    QFile settings(directory.Paths().SettingsFile());
    if (!settings.open(QIODevice::Append) ||
        settings.write("\r\n[Historia]\r\nBaza=" + databaseUri.toUtf8() + "\r\n") < 0)
      throw std::runtime_error("Cannot write settings.ini");
  }

  TTempAppDir Directory;
  TFakeHost Host{Directory.Paths()};
  TTransferCommands Commands{Host.Host()};
};

class TSharedJournalTest : public TCommandTest {
protected:
  TSharedJournalTest() { TWorkstation::UseJournal(AppDirectory, Uri); }

  TTransferResult Batch(TTransferCommands &commands, const QString &invoiceNumber) {
    Invoices.push_back(std::make_unique<TTempDir>());
    Invoices.back()->WriteBytes(QStringLiteral("a.xml"), Invoice(invoiceNumber));
    return commands.PressBatch(Invoices.back()->Path(), TMPPSettings{});
  }

  QStringList WarningsOf(const TFakeHost &host) const {
    QStringList texts;
    for (const TLogEntry &entry : host.LogEntries)
      if (entry.Kind == TLogKind::Warning)
        texts.append(entry.Text);
    return texts;
  }

  TPostgresServer &Server = TPostgresServer::Shared();
  QString Uri = Server.Uri(Server.NewDatabase());
  std::vector<std::unique_ptr<TTempDir>> Invoices;
};

QString PaidBeforeIn(const QString &archive) {
  return QStringLiteral("Uwaga: Przelew za fakturę FV/1 dla Dostawca (NIP odbiorcy 8943001230) jest już w pliku %1 "
                        "z 2026-03-05 14:05:09: sprawdź, czy bank nie zapłaci go drugi raz.")
      .arg(archive);
}

TEST_F(TSharedJournalTest, WhatOneWorkstationPaidTheOtherSeesAndIsWarnedAbout) {
  TWorkstation other(Uri);
  ASSERT_TRUE(Batch(Commands, QStringLiteral("FV/1")).Written);
  ASSERT_TRUE(Warnings().filter(QStringLiteral("już w pliku")).isEmpty());

  ASSERT_TRUE(Batch(other.Commands, QStringLiteral("FV/1")).Written);

  std::vector<THistoryEntry> firstListing;
  ListHistory(AppDirectory.Paths(), {}, [&](const THistoryEntry &entry) { firstListing.push_back(entry); });
  ASSERT_EQ(firstListing.size(), 2u);
  EXPECT_TRUE(WarningsOf(other.Host).contains(PaidBeforeIn(firstListing.back().ArchivePath)));
  EXPECT_TRUE(QFile::exists(other.Directory.Paths().AppFilePath(firstListing.front().ArchivePath)));
}

// Both workstations looked before either recorded: the one that records second is warned
// when it records, since the record looks again under the journal's lock.
void ExpectOneOfTwoConversionsAtOnceWarned(const TAppPaths &firstPlace, const TAppPaths &secondPlace) {
  TPayment payment;
  payment.CreditorName = QStringLiteral("Dostawca");
  payment.CreditorNIP = QString::fromLatin1(Nip);
  payment.InvoiceNumber = QStringLiteral("FV/1");
  payment.Amount = TAmount::FromUnits(1000000);
  const TPaymentList payments{payment};
  const QDateTime now(QDate(2026, 3, 5), QTime(14, 5, 9));
  const auto written = [&](const TAppPaths &paths) {
    const QString output = paths.OutputFile(QStringLiteral("Pain001Paczka.xml"));
    QDir().mkpath(QFileInfo(output).path());
    QFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write("<Document/>") < 0)
      throw std::runtime_error("Cannot write the transfer file");
    return TWrittenTransferFile{TJournalCommand::Batch, output, now, QStringLiteral("PL61109010140000071219812874"),
                                QStringLiteral("PLN")};
  };
  TTransferJournal first(firstPlace);
  TTransferJournal second(secondPlace);

  EXPECT_EQ(first.EarlierPayments(payments), QStringList());
  EXPECT_EQ(second.EarlierPayments(payments), QStringList());
  EXPECT_EQ(first.Record(written(firstPlace), payments, {}, {}), QStringList());
  const QStringList warned = second.Record(written(secondPlace), payments, {}, {});

  ASSERT_EQ(warned.size(), 1);
  EXPECT_TRUE(warned[0].startsWith(QStringLiteral("Przelew za fakturę FV/1 dla Dostawca (NIP odbiorcy 8943001230) "
                                                  "jest już w pliku PLIKI_DO_BANKU/archiwum/")))
      << warned[0].toStdString();
}

TEST_F(TSharedJournalTest, TwoConversionsOfOneInvoiceAtOnceEndWithOneWarned) {
  TWorkstation other(Uri);
  ExpectOneOfTwoConversionsAtOnceWarned(AppDirectory.Paths(), other.Directory.Paths());
}

// The same for the window and pavena-cli sharing one historia.sqlite.
TEST(SqliteJournalTest, TwoConversionsOfOneInvoiceAtOnceEndWithOneWarned) {
  TTempAppDir directory;
  ExpectOneOfTwoConversionsAtOnceWarned(directory.Paths(), directory.Paths());
}

TEST_F(TSharedJournalTest, AServerAwayLeavesTheFileWrittenAndArchivedWithOneLineEach) {
  TTempDir noServer;
  TWorkstation away(QStringLiteral("postgresql:///historia?host=%1").arg(noServer.Path()));

  const TTransferResult result = Batch(away.Commands, QStringLiteral("FV/1"));

  EXPECT_TRUE(result.Written);
  const QString reason = QStringLiteral("nie można połączyć się z serwerem bazy danych");
  EXPECT_EQ(WarningsOf(away.Host).filter(QStringLiteral("historii")),
            (QStringList{QStringLiteral("Uwaga: Nie sprawdzono, czy płatności z tego pliku nie ma już w historii "
                                        "(baza PostgreSQL): ") +
                             reason + u'.',
                         QStringLiteral("Uwaga: Płatności z tego pliku nie zapisano w historii (baza PostgreSQL): ") +
                             reason + u'.'}));
  EXPECT_TRUE(QFile::exists(away.Directory.Paths().OutputFile(QStringLiteral("Pain001Paczka.xml"))));
  EXPECT_EQ(
      QDir(away.Directory.Paths().AppFilePath(QStringLiteral("PLIKI_DO_BANKU/archiwum"))).entryList(QDir::Files).size(),
      1);
}

TEST_F(TSharedJournalTest, APasswordInTheAddressIsRefusedAndNeverLogged) {
  TWorkstation careless(QStringLiteral("postgresql://ksiegowa:Sekret-77@127.0.0.1:1/historia"));

  ASSERT_TRUE(Batch(careless.Commands, QStringLiteral("FV/1")).Written);

  const QStringList warnings = WarningsOf(careless.Host).filter(QStringLiteral("historii"));
  ASSERT_EQ(warnings.size(), 2);
  EXPECT_TRUE(warnings[0].contains(QStringLiteral("zapisz w pliku ~/.pgpass (z prawami 0600) albo w zmiennej "
                                                  "PGPASSWORD")));
  for (const TLogEntry &entry : careless.Host.LogEntries) {
    EXPECT_FALSE(entry.Text.contains(QStringLiteral("Sekret"))) << entry.Text.toStdString();
    EXPECT_FALSE(entry.Text.contains(QStringLiteral("ksiegowa"))) << entry.Text.toStdString();
  }
}

} // namespace
