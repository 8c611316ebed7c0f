// Units of work: all or nothing, nested by savepoints, rolled back by the guard.
#include "BackendTest.h"
#include "ServiceError.h"

namespace {

class TransactionTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // SetUp stops early when the back end is skipped, so the table and its seed row exist only
        // where a database was opened.
        if (IsSkipped()) return;
        // The CHECK on CANTIDAD is what the throw test relies on: taking 5 from the seeded 3 would
        // leave -2, which the database refuses.
        db().executeRaw(
            QStringLiteral("CREATE TABLE Existencia (CLAVE VARCHAR(10) PRIMARY KEY, CANTIDAD BIGINT NOT NULL "
                           "CHECK (CANTIDAD >= 0))"));
        db().execute(QStringLiteral("INSERT INTO Existencia VALUES ('T-1', 3)"));
    }
    QString keys()
    {
        QStringList out;
        // Each row becomes "CLAVE=CANTIDAD", and the rows are joined by spaces in key order, so
        // the tests compare against strings such as "T-1=3 T-2=1".
        db().forEach(QStringLiteral("SELECT CLAVE, CANTIDAD FROM Existencia ORDER BY CLAVE"), {},
                     {{QStringLiteral("CLAVE"), ColumnType::Text, 0},
                      {QStringLiteral("CANTIDAD"), ColumnType::Integer, 0}},
                     [&](const Value* v) { out << v[0].toString() + u'=' + v[1].toString(); });
        return out.join(u' ');
    }
    void addKey(const char* key)
    {
        // Every key added here gets quantity 1, which is where the "=1" in the expected strings
        // comes from.
        db().execute(QStringLiteral("INSERT INTO Existencia VALUES (?, 1)"), {QString::fromLatin1(key)});
    }
};

TEST_P(TransactionTest, CommitKeepsAndGuardRollsBack)
{
    {
        Transaction tx(db());
        addKey("T-2");
        tx.commit();
    }
    {
        Transaction tx(db());
        // The guard leaves scope without commit, so T-3 is rolled back while the committed T-2
        // stays.
        addKey("T-3");
    } // left without commit
    EXPECT_EQ(keys(), QStringLiteral("T-1=3 T-2=1"));
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_P(TransactionTest, AThrowInTheMiddleLeavesNothingBehind)
{
    try {
        Transaction tx(db());
        addKey("T-2");
        // Stock never goes below zero: the second change is refused, and the first goes with it.
        db().execute(QStringLiteral("UPDATE Existencia SET CANTIDAD = CANTIDAD - 5 WHERE CLAVE = 'T-1'"));
        tx.commit();
        FAIL() << "negative stock accepted";
    } catch (const ServiceError& e) {
        EXPECT_EQ(e.messageNumber(), 2003);
    }
    // T-2 is gone as well: the exception unwinds tx before commit, and its guard discards the
    // whole unit.
    EXPECT_EQ(keys(), QStringLiteral("T-1=3"));
}

TEST_P(TransactionTest, InnerRollbackKeepsTheOuterWork)
{
    Transaction outer(db());
    addKey("T-2");
    {
        Transaction inner(db());
        addKey("T-3");
        // The depth counts open guards, here the outer plus the inner one.
        EXPECT_EQ(db().transactionDepth(), 2);
    }
    {
        // A failed statement inside a savepoint does not poison the outer transaction (PostgreSQL would
        // otherwise refuse everything until the end of the transaction).
        Transaction inner(db());
        // T-1 is already in the table, so the primary key refuses it inside the savepoint.
        EXPECT_THROW(addKey("T-1"), ServiceError);
    }
    addKey("T-4");
    outer.commit();
    // T-3 is missing because its inner guard was left without commit, and T-4 shows the outer work
    // went on after the failed savepoint.
    EXPECT_EQ(keys(), QStringLiteral("T-1=3 T-2=1 T-4=1"));
}

TEST_P(TransactionTest, OuterRollbackDiscardsCommittedInnerWork)
{
    {
        Transaction outer(db());
        Transaction inner(db());
        addKey("T-2");
        // The inner commit only hands T-2 to the outer transaction, which is then destroyed
        // without commit, so T-2 is lost.
        inner.commit();
    }
    EXPECT_EQ(keys(), QStringLiteral("T-1=3"));
}

TEST_P(TransactionTest, ASecondWorkstationSeesOnlyCommittedWork)
{
    auto other = openAgain();
    const auto count = [&] {
        return other->scalar(QStringLiteral("SELECT COUNT(*) FROM Existencia"), {}, ColumnType::Integer)
            .toInt64();
    };
    Transaction tx(db());
    addKey("T-2");
    // While tx is open the other connection still counts only the seeded T-1.
    EXPECT_EQ(count(), 1);
    tx.commit();
    EXPECT_EQ(count(), 2);
}

TOOLCRIB_INSTANTIATE_BACKENDS(TransactionTest);

} // namespace
