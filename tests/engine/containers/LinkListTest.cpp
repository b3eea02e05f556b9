/*
 * Runs the same expectations against both list classes through the single-list interface, then
 * tests what concerns one class alone. Each ListKind supplies a factory and the log texts of its
 * class, and the fixture builds lists from it. Lists made with true hold pointers into a static
 * array and must leave that data alone, while the one made with false holds malloc'd data and must
 * free it. Results are read back either by position or through the list's own cursor, so a broken
 * link, count or cursor shows up as a wrong sequence.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/containers/geLinkDouble.h"
#include "engine/containers/geLinkSingle.h"
#include "tests/support/LogCapture.h"

namespace {

// Each value equals its index, so a datum can be checked by address or by number.
int g_items[8] = {0, 1, 2, 3, 4, 5, 6, 7};
void* Item(int i) { return &g_items[i]; }

// Reads by position and trusts GetCount for the length, whereas Walk follows the cursor to its
// end. Comparing the two shows whether count and links agree.
std::vector<int> Contents(geLinkSingle& list)
{
    std::vector<int> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(*static_cast<int*>(list.GetAt(i)));
    return out;
}

// Rewinds the list's own cursor, so a walk already in progress is lost. A null datum would end the
// loop early, which is why the tests store none.
std::vector<int> Walk(geLinkSingle& list)
{
    std::vector<int> out;
    list.Rewind(0);
    while (void* d = list.Next())
        out.push_back(*static_cast<int*>(d));
    return out;
}

// Both list classes must behave the same through the base interface.
struct ListKind {
    const char* name;
    // With true the list only refers to its data; with false it frees the data along with the
    // nodes.
    std::function<std::unique_ptr<geLinkSingle>(bool referenceList)> make;
    // Only the start of the message: the tests append the element count, as in "0 elements".
    const char* addAfterMessage;
    const char* deleteDataMessage;
};

// googletest finds this by argument-dependent lookup and prints the kind's name in failures
// instead of its raw bytes.
void PrintTo(const ListKind& kind, std::ostream* os) { *os << kind.name; }

class LinkList : public ::testing::TestWithParam<ListKind> {
protected:
    // Position i holds the value i + 1. n can be at most 7, the last index of g_items.
    std::unique_ptr<geLinkSingle> MakeRef(int n)
    {
        auto list = GetParam().make(true);
        for (int i = 1; i <= n; ++i)
            list->Add(Item(i));
        return list;
    }
};

} // namespace

TEST_P(LinkList, InsertionsAndTheirLimits)
{
    rhtest::LogCapture log;
    auto list = MakeRef(1);
    list->addafter(0, Item(2));  // behind the head of a one-node list: appends
    EXPECT_EQ(Contents(*list), (std::vector<int>{1, 2}));
    list->addafter(0, Item(5));
    // {1, 2} became {1, 5, 2} by inserting behind position 0, and the new head makes it {0, 1, 5,
    // 2}.
    list->AddHead(Item(0));
    EXPECT_EQ(Contents(*list), (std::vector<int>{0, 1, 5, 2}));
    EXPECT_EQ(Walk(*list), Contents(*list));

    auto empty = GetParam().make(true);
    empty->addafter(0, Item(1));
    EXPECT_EQ(empty->GetCount(), 0);
    EXPECT_TRUE(log.Contains(std::string(GetParam().addAfterMessage) + "0 elements")) << log.Text();
    // With four nodes the valid positions are 0 to 3, so both 4 and -1 are refused and the count
    // stays.
    list->addafter(4, Item(1));
    list->addafter(-1, Item(1));
    EXPECT_EQ(list->GetCount(), 4);
    EXPECT_TRUE(log.Contains(std::string(GetParam().addAfterMessage) + "4 elements"));
}

TEST_P(LinkList, DeletionsKeepTheRestLinked)
{
    rhtest::LogCapture log;
    auto list = MakeRef(3);
    EXPECT_FALSE(list->DeleteAt(3));
    EXPECT_TRUE(list->DeleteAt(2));
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(Walk(*list), (std::vector<int>{1, 2}));
    list->Add(Item(4));  // the tail is right after deleting the old one
    EXPECT_EQ(Walk(*list), (std::vector<int>{1, 2, 4}));

    list = MakeRef(3);
    EXPECT_TRUE(list->DeleteIf([](void* d) { return *static_cast<int*>(d) == 3; }));
    EXPECT_FALSE(list->DeleteIf([](void* d) { return *static_cast<int*>(d) == 7; }));
    EXPECT_EQ(Walk(*list), (std::vector<int>{1, 2}));

    int stranger = 9;
    // Data is matched by address, and this local's address is in no node.
    EXPECT_FALSE(list->DeleteData(&stranger));
    EXPECT_TRUE(log.Contains(GetParam().deleteDataMessage)) << log.Text();
    EXPECT_TRUE(list->DeleteData(Item(1)));
    EXPECT_EQ(Walk(*list), (std::vector<int>{2}));

    list = MakeRef(3);
    EXPECT_EQ(list->RemoveHead(), Item(1));
    // The list is {2, 3} here: node 2 goes and the datum of the new head, 3, comes back while its
    // node stays. The next call removes 3 and has no new head to report.
    EXPECT_EQ(list->RemoveHeadNext(), Item(3));
    EXPECT_EQ(list->RemoveHeadNext(), nullptr);
    EXPECT_EQ(list->RemoveHead(), nullptr);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->GetAt(0), nullptr);
}

TEST_P(LinkList, CursorSurvivesDeletionDuringAWalk)
{
    rhtest::LogCapture log;
    auto list = MakeRef(6);
    list->Rewind(0);
    while (void* d = list->Next()) {
        if (*static_cast<int*>(d) % 2 == 0) {
            // Next has already moved on when the datum is returned, so deleting 2 must leave the
            // cursor at 3.
            EXPECT_TRUE(list->DeleteCurrent());
        }
    }
    EXPECT_FALSE(list->DeleteCurrent());  // 6, returned last, is already gone
    std::string nodeMessage = GetParam().deleteDataMessage;
    // Both messages differ only in these 12 characters. If the phrase were absent, find would give
    // npos and replace would throw.
    nodeMessage.replace(nodeMessage.find("data pointer"), 12, "node pointer");
    EXPECT_TRUE(log.Contains(nodeMessage)) << log.Text();  // a failed delete is never silent
    EXPECT_EQ(Contents(*list), (std::vector<int>{1, 3, 5}));

    // Deleting the node the cursor stands on right after Rewind, or the
    // cursor's next node by another operation, must not leave it dangling.
    list->Rewind(1);
    // In {1, 3, 5} the cursor stands on 3 and nothing has been returned since the rewind, so 3 is
    // the node deleted.
    EXPECT_TRUE(list->DeleteCurrent());
    EXPECT_EQ(list->Next(), Item(5));
    list->Rewind(0);
    EXPECT_EQ(list->Next(), Item(1));
    // The list is {1, 5} and the cursor waits on 5, the very node deleted here.
    list->DeleteAt(1);
    EXPECT_EQ(list->Next(), nullptr);

    list = MakeRef(3);
    list->Rewind(5);
    EXPECT_EQ(list->Next(), nullptr);
    list->DeleteAll();
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(Walk(*list), std::vector<int>{});
}

TEST_P(LinkList, OwningListFreesDataOfEveryDeletedNode)
{
    // Leaks here fail the run under LeakSanitizer; the reference lists above
    // hold static data, which a free would report as a bad free.
    auto list = GetParam().make(false);
    auto datum = [](int v) {
        // Allocated with malloc to pair with the free that ends each datum's life, here and in the
        // list.
        int* p = static_cast<int*>(std::malloc(sizeof(int)));
        *p = v;
        return p;
    };
    for (int i = 0; i < 8; ++i)
        list->Add(datum(i));
    int* third = static_cast<int*>(list->GetAt(3));
    // Frees the datum, so third must not be read after this.
    EXPECT_TRUE(list->DeleteData(third));
    EXPECT_TRUE(list->DeleteAt(0));
    EXPECT_TRUE(list->DeleteIf([](void* d) { return *static_cast<int*>(d) == 5; }));
    list->Rewind(0);
    list->Next();
    // 3, 0 and 5 are gone, leaving {1, 2, 4, 6, 7}; Next returned 1, which is freed here.
    EXPECT_TRUE(list->DeleteCurrent());
    EXPECT_EQ(*static_cast<int*>(list->RemoveHeadNext()), 4);  // frees 2, returns the new head
    void* handedOver = list->RemoveHead();  // an owning list hands the datum over
    EXPECT_EQ(*static_cast<int*>(handedOver), 4);
    std::free(handedOver);
    EXPECT_EQ(list->GetCount(), 2);  // 6 and 7 are freed by the destructor
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LinkList,
    ::testing::Values(
        ListKind{"Single", [](bool r) { return std::make_unique<geLinkSingle>(r); },
                 "geLinkSingle::addafter - There are less than ",
                 "geLinkSingle::GESAFE_DELETE - Delete with data pointer, Element not Found"},
        ListKind{"Double", [](bool r) { return std::unique_ptr<geLinkSingle>(new geLinkDouble(r)); },
                 "geLinkDouble::AddAfter - There are less than ",
                 "geLinkDouble::GESAFE_DELETE - Delete with data pointer, Element not Found"}),
    [](const ::testing::TestParamInfo<ListKind>& info) { return std::string(info.param.name); });

TEST(LinkSingle, DeleteNodeOfAnotherListIsLoggedAndChangesNothing)
{
    rhtest::LogCapture log;
    geLinkSingle a(true);
    geLinkSingle b(true);
    a.Add(Item(1));
    geLinkSingleNode* foreign = b.AddHead(Item(2));
    // A node is accepted only if it is in this list, so the foreign one stays linked in b and can
    // still be deleted there.
    EXPECT_FALSE(a.DeleteNode(foreign));
    EXPECT_EQ(a.GetCount(), 1);
    EXPECT_TRUE(log.Contains("geLinkSingle::GESAFE_DELETE - Delete with node pointer, Element not Found"));
    EXPECT_TRUE(b.DeleteNode(foreign));
    EXPECT_EQ(b.GetCount(), 0);
}

TEST(LinkDouble, HeadTailAndBothWaysStayConsistent)
{
    rhtest::LogCapture log;
    geLinkDouble list(true);
    for (int i = 1; i <= 4; ++i)
        list.Add(Item(i));
    list.AddAfter(3, Item(5));  // behind the tail: becomes the tail
    EXPECT_EQ(list.GetTail()->data, Item(5));
    EXPECT_TRUE(list.DeleteAt(4));
    EXPECT_EQ(list.GetTail()->data, Item(4));  // the predecessor is the tail again
    EXPECT_EQ(list.GetTail()->next, nullptr);
    EXPECT_TRUE(list.DeleteAt(0));
    EXPECT_EQ(list.GetHead()->data, Item(2));
    EXPECT_EQ(list.GetHead()->prev, nullptr);

    // Backwards from the tail.
    std::vector<void*> back;
    // The list is {2, 3, 4}, so position 2 is the tail.
    list.Rewind(2);
    while (void* d = list.Prev())
        back.push_back(d);
    EXPECT_EQ(back, (std::vector<void*>{Item(4), Item(3), Item(2)}));

    // Walking backwards, deleting the node the cursor stands on moves it on
    // backwards: nothing is returned twice.
    list.Rewind(2);
    EXPECT_EQ(list.Prev(), Item(4));
    EXPECT_TRUE(list.DeleteData(Item(3)));
    EXPECT_EQ(list.Prev(), Item(2));
    EXPECT_EQ(list.Prev(), nullptr);
    // Turns {2, 4} back into {2, 3, 4}, so the next step has a middle node to delete.
    list.AddAfter(0, Item(3));

    geLinkDoubleNode* middle = list.Rewind(1);
    EXPECT_TRUE(list.DeleteNode(middle));
    // The neighbours of the deleted node must point at each other in both directions.
    EXPECT_EQ(list.GetHead()->Following(), list.GetTail());
    EXPECT_EQ(list.GetTail()->prev, list.GetHead());

    geLinkDouble other(true);
    geLinkDoubleNode* foreign = other.AddHead(Item(1));
    EXPECT_FALSE(list.DeleteNode(foreign));
    EXPECT_TRUE(log.Contains("geLinkDouble::GESAFE_DELETE - Delete with node pointer, Element not Found"));

    list.DeleteAll();
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
}
