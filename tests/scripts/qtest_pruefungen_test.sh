#!/usr/bin/env bash
# No test, benchmark or fuzz target checks with QTest's macros. They report to QTest, which no
# test program here runs, so GoogleTest never hears of their failure; the waiting ones also leave
# the test body, and the test passes without its later checks. tests/support/warten.h waits for
# a state and reports to GoogleTest.
set -uo pipefail
wurzel="${1:?source folder}"
muster='\bQ(TRY_[A-Z_]+|COMPARE[A-Z_0-9]*|VERIFY[A-Z_0-9]*|FAIL|SKIP|EXPECT_FAIL|FETCH[A-Z_]*|TEST_FAIL_ACTION)[[:space:]]*\('
muster+='|QTest::(qVerify|qCompare|qFail|qSkip|qExpectFail|ignoreMessage|failOnWarning)\b'
treffer=$(cd "$wurzel" && grep -rnE --include='*.cpp' --include='*.h' --include='*.hpp' "$muster" tests bench fuzz)
status=$?
if [[ $status -gt 1 ]]; then
  echo "grep failed ($status)" >&2
  exit 2
fi
if [[ -n "$treffer" ]]; then
  echo "QTest checks in GoogleTest code (use EXPECT_BALD/ASSERT_BALD from tests/support/warten.h, or gtest's checks):" >&2
  echo "$treffer" >&2
  exit 1
fi
echo "no QTest checks"
