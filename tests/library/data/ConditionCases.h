#pragma once
// Conditions over the tool fixture (ToolFixture.h) with the ids each selects: the in-memory matcher is
// tested against this table, and the databases against the same table through Condition::toSql.

#include <vector>

struct MatchCase
{
    const char* name;
    const char16_t* condition;
    const char* ids;
};

const std::vector<MatchCase>& conditionMatchCases();
