 X
 Fortnightly Data From 1990:1
=====
 1 2
