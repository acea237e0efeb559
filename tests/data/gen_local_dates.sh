#!/bin/sh
# Writes local_dates.tsv: seconds since 1970 and the local date and time
# date(1) gives for them in America/New_York, over leap days, the turns of
# centuries and the daylight-saving changes of several years. Each row:
# seconds, then year,month,day,hour,minute,second and the offset (+hhmm).
# Run: sh gen_local_dates.sh > local_dates.tsv
export TZ=America/New_York
for s in 0 -1 86399 951782400 951868800 951825600 1078012800 1709164800 1709251199 \
         1710054000 1710053999 1710057600 1730613600 1730617200 1730620800 1730613599 \
         4107542400 -2208988800 -62135596800 253402300799 1234567890 2000000000 \
         1583650800 1583654400 1604210400 1604214000 -14182940 915148800 978307200; do
  printf '%s\t%s\n' "$s" "$(date -d "@$s" '+%Y,%-m,%-d,%-H,%-M,%-S,%z')"
done
# A walk over 2024 every 10 days and 7 hours.
s=1704067200
while [ $s -lt 1735689600 ]; do
  printf '%s\t%s\n' "$s" "$(date -d "@$s" '+%Y,%-m,%-d,%-H,%-M,%-S,%z')"
  s=$((s + 889200))
done
