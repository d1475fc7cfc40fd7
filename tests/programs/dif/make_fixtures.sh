#!/bin/sh
# libreoffice.dif is LibreOffice's DIF export of quarters.csv, made by hand
# (./test.sh does not need LibreOffice); run from this folder to rebuild:
set -e
soffice --headless --convert-to dif quarters.csv >/dev/null 2>&1
mv quarters.dif libreoffice.dif
# A value line of type 2, which no DIF value has.
sed 's/^0,101.5$/2,101.5/' libreoffice.dif > type2.dif
# The file ends inside the data, before EOD.
head -n 30 libreoffice.dif > cut.dif
