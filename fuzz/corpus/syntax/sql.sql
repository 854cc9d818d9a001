-- comment
SELECT a-b, COUNT(*) FROM t WHERE x = 'it' AND y > 10;
select * from "Table" /* block
comment */ order by 1 desc;
Insert Into t Values (1.5, NULL);
CREATE TABLE x (id INT PRIMARY KEY, name NVARCHAR(40));
-x -- trailing
