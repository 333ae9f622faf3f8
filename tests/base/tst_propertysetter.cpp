// The body every property setter shares: store and announce a new value, ignore an equal one.
#include "base/PropertySetter.h"

#include <QColor>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Holder gives each value kind its own field and setter; every setter goes through
// Property::assign with the same changed signal, so one spy counts announcements from any of them.
class Holder : public QObject
{
    Q_OBJECT
public:
    QVariant value;
    int number = 0;
    QString text;
    QColor color;
    qreal real = 0;

    // assign returns whether the value was stored; the tests expect true plus one changed emission
    // when the value differs, and false with no emission when it is equal.
    bool setValue(const QVariant &v) { return Property::assign(this, value, v, &Holder::changed); }
    bool setNumber(int v) { return Property::assign(this, number, v, &Holder::changed); }
    bool setText(const QString &v) { return Property::assign(this, text, v, &Holder::changed); }
    bool setColor(const QColor &v) { return Property::assign(this, color, v, &Holder::changed); }
    bool setReal(qreal v) { return Property::assign(this, real, v, &Holder::changed); }

signals:
    void changed();
};

}

class TestPropertySetter : public QObject
{
    Q_OBJECT

private slots:
    // Each row: a first value, then a second; the second is announced only when it differs.
    void assign_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        QTest::addColumn<bool>("secondChanges");
        QTest::newRow("int new") << "int" << QVariant(3) << QVariant(4) << true;
        QTest::newRow("int equal") << "int" << QVariant(3) << QVariant(3) << false;
        // Going back to the type's default 0 still counts as a change.
        QTest::newRow("int back to default") << "int" << QVariant(3) << QVariant(0) << true;
        QTest::newRow("text new") << "text" << QVariant("a") << QVariant("b") << true;
        QTest::newRow("text equal") << "text" << QVariant("a") << QVariant("a") << false;
        // An empty string differs from "a", so clearing the text is announced.
        QTest::newRow("text emptied") << "text" << QVariant("a") << QVariant("") << true;
        QTest::newRow("color new") << "color" << QVariant(QColor(Qt::red)) << QVariant(QColor(Qt::blue)) << true;
        // QColor(Qt::red) and QColor(255, 0, 0) compare equal, so the second value is not
        // announced.
        QTest::newRow("color equal") << "color" << QVariant(QColor(Qt::red)) << QVariant(QColor(255, 0, 0)) << false;
        QTest::newRow("real new") << "real" << QVariant(0.5) << QVariant(0.25) << true;
        QTest::newRow("real equal") << "real" << QVariant(0.5) << QVariant(0.5) << false;
        // For the QVariant field, an int 1 and the string "x" differ, so the change is announced.
        QTest::newRow("variant type differs") << "variant" << QVariant(1) << QVariant("x") << true;
    }
    void assign()
    {
        QFETCH(QString, kind);
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        QFETCH(bool, secondChanges);
        Holder holder;
        QSignalSpy spy(&holder, &Holder::changed);
        // set turns the row's QVariant into the type of the chosen setter; any kind not listed
        // goes to the QVariant field.
        auto set = [&](const QVariant &v) -> bool {
            if (kind == "int")
                return holder.setNumber(v.toInt());
            if (kind == "text")
                return holder.setText(v.toString());
            if (kind == "color")
                return holder.setColor(v.value<QColor>());
            if (kind == "real")
                return holder.setReal(v.toReal());
            return holder.setValue(v);
        };
        // stored wraps the chosen field back into a QVariant, so it can be compared with the row's
        // values.
        auto stored = [&]() -> QVariant {
            if (kind == "int")
                return holder.number;
            if (kind == "text")
                return holder.text;
            if (kind == "color")
                return holder.color;
            if (kind == "real")
                return holder.real;
            return holder.value;
        };
        QVERIFY(set(first));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(stored(), first);
        QCOMPARE(set(second), secondChanges);
        QCOMPARE(spy.count(), secondChanges ? 2 : 1);
        // When the second value is refused, the first one stays stored.
        QCOMPARE(stored(), secondChanges ? second : first);
        // Setting the same value once more never announces anything.
        QVERIFY(!set(stored()));
        QCOMPARE(spy.count(), secondChanges ? 2 : 1);
    }
};

QTEST_GUILESS_MAIN(TestPropertySetter)
#include "tst_propertysetter.moc"
